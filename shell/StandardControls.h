#pragma once
// The standard controls the screens are built from: label, push button,
// one-line edit, memo and panel.

#include "shell/Controls.h"

#include <QPushButton>
#include <QStringList>

class TLabel : public TGraphicControl {
public:
    TLabel(TComponent* owner, TWinControl* parent, const TProps& props);
    void Paint(QPainter& painter) override;

protected:
    void MeasureBounds() override;
};

// A push button as the classic desktop has it: Enter clicks the focused
// button like Space, there is no default button, and Esc does nothing.
class ClassicPushButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

class TButton : public TWinControl {
public:
    TButton(TComponent* owner, TWinControl* parent, const TProps& props);
    ~TButton() override;
    TNotifyEvent OnClick;
    void Click(); // as a user's click: through the event boundary

protected:
    // For kinds of button that draw their own face: `make` makes the
    // widget when the screen's widgets are made. On a screen whose widgets
    // exist already, the derived constructor makes it when it is done.
    TButton(TComponent* owner, TWinControl* parent, const TProps& props, std::function<ClassicPushButton*()> make);
    void CreateWidget() override;

private:
    std::function<ClassicPushButton*()> make_;
};

class TEdit : public TWinControl {
public:
    TEdit(TComponent* owner, TWinControl* parent, const TProps& props);
    QString Text() const;
    int MaxLength() const { return maxLength_; }
    TKeyEvent OnKeyDown;

protected:
    void CreateWidget() override;

private:
    int maxLength_;
    bool password_;
};

class TMemo : public TWinControl {
public:
    TMemo(TComponent* owner, TWinControl* parent, const TProps& props);
    // The lines made by `lines` when first needed (the widget made, Lines()
    // or Text() asked), in place of the props' own: a long text built at
    // start-up costs nothing until its memo is made.
    TMemo(TComponent* owner, TWinControl* parent, const TProps& props, std::function<QStringList()> lines);
    const QStringList& Lines() const;
    // The memo's text: every stored line followed by CR LF.
    QString Text() const;

protected:
    void CreateWidget() override;

private:
    QStringList TranslatedLines(const QStringList& lines) const;
    mutable QStringList lines_;
    mutable std::function<QStringList()> makeLines_; // until the lines are made
    bool readOnly_;
    TScrollStyle scrollBars_;
};

// A panel with a name tells a screen reader that name each time it is
// shown, even when it was already open, though the keyboard focus stays
// where it was: a listener learns which text came up without searching for
// it.
class TPanel : public TWinControl {
public:
    TPanel(TComponent* owner, TWinControl* parent, const TProps& props);
    ~TPanel() override;
    void PaintSurface(QPainter& painter) override;
    void SetVisible(bool visible) override;

    // The stand-in through which the accessibility layer announces the
    // panel (a notification in the panel, named as the panel is); made when
    // first asked for.
    QObject* Announcer();

protected:
    void CreateWidget() override;

private:
    QPointer<QObject> announcer_;
};
