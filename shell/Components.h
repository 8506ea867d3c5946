#pragma once
// Components: objects with a designer name, owned by another component and
// destroyed with it, newest first. Layout values arrive as one TProps per
// component; each kind reads the fields it uses and keeps its own defaults
// for the rest.

#include "shell/Graphics.h"
#include "shell/Keys.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <optional>
#include <vector>

class TLabel;

class TObject {
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// Binds a screen's member function as an event handler.
template <class C, class... A>
std::function<void(A...)> Handler(C* self, void (C::*method)(A...))
{
    return [self, method](A... args) { (self->*method)(std::forward<A>(args)...); };
}

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TDragMode { dmManual, dmAutomatic };

// Layout values of one component, in a fixed order for designated
// initialisers. Width/Height of -1 take the kind's default; ShowHint and
// Font, when given, switch ParentShowHint and ParentFont off.
struct TProps {
    QString Name;
    int Left = 0;
    int Top = 0;
    int Width = -1;
    int Height = -1;
    QString Caption;
    QString Hint;
    std::optional<bool> ShowHint;
    std::optional<TFont> Font;
    std::optional<TColor> Color;
    int TabOrder = -1;
    bool Visible = true;
    int MaxLength = 0; // TEdit
    QChar PasswordChar; // TEdit
    QStringList Lines; // TMemo
    bool ReadOnly = false; // TMemo
    TScrollStyle ScrollBars = ssNone; // TMemo
    int Interval = 1000; // TTimer
    TDragMode DragMode = dmManual; // TImage
    QString Picture; // TImage, TBitBtn: resource path of the picture file
    QString AccessibleName; // when neither caption nor hint says what the control is
    TLabel* AccessibleLabel = nullptr; // the label that names a field, for a screen reader
};

class TComponent : public TObject {
public:
    TComponent(TComponent* owner, QString name);
    ~TComponent() override;

    const QString& Name() const { return name_; }
    TComponent* Owner() const { return owner_; }
    const std::vector<TComponent*>& Components() const { return components_; }
    // The owned component called `name` (designer names ignore case), or
    // null: how handlers, tests and the monkey run reach a control by name.
    TComponent* FindComponent(QStringView name) const;
    // A layout's string in the language spoken, looked up under the name of
    // the screen this component belongs to (the owner of all owners).
    QString Translated(const QString& text) const;

private:
    QString name_;
    TComponent* owner_;
    std::vector<TComponent*> components_; // owned, in creation order
};
