#include "shell/Accessibility.h"

#include "shell/ApplicationWindow.h"
#include "shell/Forms.h"
#include "shell/Image.h"
#include "shell/StandardControls.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <algorithm>
#include <vector>

namespace {

using Relations = QList<QPair<QAccessibleInterface*, QAccessible::Relation>>;

// What a field shows, which is all a screen reader may learn of its text:
// one mask character per character of a masked field.
QString ShownText(const QLineEdit* edit)
{
    switch (edit->echoMode()) {
    case QLineEdit::Normal: return edit->text();
    case QLineEdit::NoEcho: return QString();
    default:
        return QString(edit->text().size(),
                       QChar(edit->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, edit)));
    }
}

// The window that carries the taskbar entry: a window to the window system
// only, which no user ever sees.
bool IsEntryWindow(const QObject* object)
{
    return dynamic_cast<const ApplicationWindow*>(object) != nullptr;
}

QAccessibleInterface* InterfaceOf(TGraphicControl* control)
{
    return control ? QAccessible::queryAccessibleInterface(control->AccessibleObject()) : nullptr;
}

// The fields of a screen that `label` names.
void CollectLabelled(const TWinControl* parent, const TLabel* label, Relations& out)
{
    for (TControl* c : parent->Controls())
        if (auto* w = dynamic_cast<TWinControl*>(c)) {
            if (w->AccessibleLabel() == label && w->Widget())
                if (QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w->Widget()))
                    out.append({i, QAccessible::Labelled});
            CollectLabelled(w, label, out);
        }
}

// A label or a picture: painted by its parent, so it has no widget; a child
// of the surface it is painted on.
class GraphicAccessible : public QAccessibleObject, public QAccessibleImageInterface {
public:
    explicit GraphicAccessible(QObject* object)
        : QAccessibleObject(object)
    {
    }

    TGraphicControl* Control() const { return static_cast<TGraphicControl*>(ControlOf(object())); }
    bool IsImage() const { return dynamic_cast<TImage*>(Control()) != nullptr; }
    QWidget* Surface() const { return Control()->Parent()->ClientWidget(); }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ImageInterface && IsImage())
            return static_cast<QAccessibleImageInterface*>(this);
        return nullptr;
    }
    QAccessible::Role role() const override { return IsImage() ? QAccessible::Graphic : QAccessible::StaticText; }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return QString();
        // A picture is named after what it shows, a label by its caption.
        return (IsImage() ? Control()->AccessibleName() : Control()->Caption()).trimmed();
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.readOnly = true;
        if (!Control()->Visible() || !Surface()->isVisible())
            s.invisible = true;
        return s;
    }
    QRect rect() const override
    {
        const QRect bounds = Control()->BoundsRect();
        return {Surface()->mapToGlobal(bounds.topLeft()), bounds.size()};
    }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(Surface()); }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    Relations relations(QAccessible::Relation match) const override
    {
        Relations out;
        if (auto* label = dynamic_cast<TLabel*>(Control()); label && (match & QAccessible::Labelled))
            if (TForm* form = label->Form())
                CollectLabelled(form, label, out);
        return out;
    }

    QString imageDescription() const override { return text(QAccessible::Name); }
    QSize imageSize() const override { return Control()->BoundsRect().size(); }
    QPoint imagePosition() const override { return rect().topLeft(); }
};

// What a named panel announces as it is shown: a notification in the panel,
// named as the panel is, which a screen reader speaks when it appears,
// wherever the keyboard focus is. Seen while the panel is.
class AnnouncementAccessible : public QAccessibleObject {
public:
    explicit AnnouncementAccessible(QObject* object)
        : QAccessibleObject(object)
    {
    }

    TPanel* Panel() const { return static_cast<TPanel*>(ControlOf(object())); }

    QAccessible::Role role() const override { return QAccessible::Notification; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? Panel()->AccessibleName().trimmed() : QString();
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.readOnly = true;
        if (!Panel()->ClientWidget()->isVisible())
            s.invisible = true;
        return s;
    }
    QRect rect() const override
    {
        const QWidget* surface = Panel()->ClientWidget();
        return {surface->mapToGlobal(QPoint(0, 0)), surface->size()};
    }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(Panel()->ClientWidget());
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
};

// The client area of a screen or a panel: its graphic controls (in creation
// order) come before its windowed ones, which lie above them.
class SurfaceAccessible : public QAccessibleWidget {
public:
    SurfaceAccessible(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role)
    {
    }

    std::vector<TGraphicControl*> Graphics() const
    {
        std::vector<TGraphicControl*> out;
        if (auto* control = dynamic_cast<TWinControl*>(ControlOf(widget())))
            for (TControl* c : control->Controls())
                if (auto* g = dynamic_cast<TGraphicControl*>(c))
                    out.push_back(g);
        return out;
    }

    // A named panel's announcement, after everything else in it.
    QObject* Announcer() const
    {
        auto* panel = dynamic_cast<TPanel*>(ControlOf(widget()));
        return panel && !panel->AccessibleName().isEmpty() ? panel->Announcer() : nullptr;
    }

    int childCount() const override
    {
        return int(Graphics().size()) + QAccessibleWidget::childCount() + (Announcer() ? 1 : 0);
    }
    QAccessibleInterface* child(int index) const override
    {
        const auto graphics = Graphics();
        const int widgets = QAccessibleWidget::childCount();
        if (index < 0)
            return nullptr;
        if (index < int(graphics.size()))
            return InterfaceOf(graphics[index]);
        if (index < int(graphics.size()) + widgets)
            return QAccessibleWidget::child(index - int(graphics.size()));
        QObject* announcer = index == int(graphics.size()) + widgets ? Announcer() : nullptr;
        return announcer ? QAccessible::queryAccessibleInterface(announcer) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto graphics = Graphics();
        if (child && child->object() && !child->object()->isWidgetType()) {
            if (QObject* announcer = Announcer(); announcer && child->object() == announcer)
                return int(graphics.size()) + QAccessibleWidget::childCount();
            const auto it = std::find(graphics.begin(), graphics.end(), ControlOf(child->object()));
            return it == graphics.end() ? -1 : int(it - graphics.begin());
        }
        const int index = QAccessibleWidget::indexOfChild(child);
        return index < 0 ? -1 : index + int(graphics.size());
    }
};

// A text field. Its text goes out only as the field shows it: masked, a
// masked field tells nothing but how many characters it holds.
class FieldAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit FieldAccessible(QLineEdit* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText)
    {
    }

    QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return ShownText(Edit());
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = !Edit()->isReadOnly();
        s.readOnly = Edit()->isReadOnly();
        s.selectableText = true;
        s.passwordEdit = Edit()->echoMode() != QLineEdit::Normal;
        return s;
    }
    Relations relations(QAccessible::Relation match) const override
    {
        Relations out = QAccessibleWidget::relations(match);
        if (match & QAccessible::Label)
            if (auto* control = dynamic_cast<TWinControl*>(ControlOf(widget())))
                if (QAccessibleInterface* label = InterfaceOf(control->AccessibleLabel()))
                    out.append({label, QAccessible::Label});
        return out;
    }

    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        if (index == 0 && Edit()->hasSelectedText()) {
            *start = Edit()->selectionStart();
            *end = *start + int(Edit()->selectedText().size());
        }
    }
    int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        if (index == 0)
            Edit()->deselect();
    }
    void setSelection(int index, int start, int end) override
    {
        if (index == 0)
            Edit()->setSelection(start, end - start);
    }
    int cursorPosition() const override { return Edit()->cursorPosition(); }
    void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
    QString text(int start, int end) const override
    {
        const QString shown = ShownText(Edit());
        if (start < 0 || end > shown.size() || start > end)
            return QString();
        return shown.mid(start, end - start);
    }
    int characterCount() const override { return int(ShownText(Edit()).size()); }
    // One line of text: a character is a character, and any larger unit
    // the whole line (a masked field has no words to tell apart). Qt's
    // general answers search the text for boundaries and, on a line of
    // masks, never return.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const override
    {
        return Unit(offset, boundary, start, end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const override
    {
        return boundary == QAccessible::CharBoundary ? Unit(offset - 1, boundary, start, end)
                                                     : Unit(-1, boundary, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const override
    {
        return boundary == QAccessible::CharBoundary ? Unit(offset + 1, boundary, start, end)
                                                     : Unit(-1, boundary, start, end);
    }
    QRect characterRect(int offset) const override
    {
        // Where the shown character stands; the field's twenty characters
        // always fit, so it never scrolls sideways.
        const QString shown = ShownText(Edit());
        if (offset < 0 || offset >= shown.size())
            return QRect();
        const QFontMetrics fm(Edit()->font());
        const QRect area = Edit()->contentsRect().marginsRemoved(Edit()->textMargins());
        const int x = area.left() + 2 + fm.horizontalAdvance(shown.left(offset));
        const QRect r(x, area.top() + (area.height() - fm.height()) / 2, fm.horizontalAdvance(shown.at(offset)),
                      fm.height());
        return {Edit()->mapToGlobal(r.topLeft()), r.size()};
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int) override { Edit()->setCursorPosition(start); }
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = *end = offset;
        return QString();
    }

private:
    QString Unit(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const
    {
        const QString shown = ShownText(Edit());
        *start = *end = 0;
        if (offset < 0 || offset > shown.size() || (boundary == QAccessible::CharBoundary && offset == shown.size()))
            return QString();
        if (boundary == QAccessible::CharBoundary) {
            *start = offset;
            *end = offset + 1;
            return shown.mid(offset, 1);
        }
        *end = int(shown.size());
        return shown;
    }
};

// The program itself, whose windows are its screens and boxes; Qt's own
// counts every top-level window, the entry's among them, which a screen
// reader would read as a nameless window called after the program.
class ProgramAccessible : public QAccessibleApplication {
public:
    std::vector<QAccessibleInterface*> Windows() const
    {
        std::vector<QAccessibleInterface*> out;
        const int all = QAccessibleApplication::childCount();
        for (int i = 0; i < all; ++i)
            if (QAccessibleInterface* w = QAccessibleApplication::child(i); w && !IsEntryWindow(w->object()))
                out.push_back(w);
        return out;
    }

    int childCount() const override { return int(Windows().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const auto windows = Windows();
        return index >= 0 && index < int(windows.size()) ? windows[index] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto windows = Windows();
        const auto it = std::find(windows.begin(), windows.end(), child);
        return it == windows.end() ? -1 : int(it - windows.begin());
    }
    QAccessibleInterface* focusChild() const override
    {
        QAccessibleInterface* focus = QAccessibleApplication::focusChild();
        return focus && IsEntryWindow(focus->object()) ? nullptr : focus;
    }
};

QAccessibleInterface* MakeInterface(const QString&, QObject* object)
{
    if (object == QCoreApplication::instance())
        return new ProgramAccessible;
    TControl* control = ControlOf(object);
    if (!control)
        return nullptr;
    if (!object->isWidgetType()) {
        if (dynamic_cast<TGraphicControl*>(control))
            return new GraphicAccessible(object);
        return dynamic_cast<TPanel*>(control) ? new AnnouncementAccessible(object) : nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    if (auto* form = dynamic_cast<TForm*>(control)) {
        // A screen is a frame, or a dialog when it has a dialog frame.
        if (widget == form->Window())
            return new QAccessibleWidget(widget,
                                         form->BorderStyle() == bsDialog ? QAccessible::Dialog : QAccessible::Window);
        if (widget == form->ClientWidget())
            return new SurfaceAccessible(widget, QAccessible::Client);
        return nullptr;
    }
    if (dynamic_cast<TPanel*>(control) && widget == static_cast<TPanel*>(control)->ClientWidget())
        return new SurfaceAccessible(widget, QAccessible::Pane);
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return new FieldAccessible(edit);
    return nullptr;
}

// What Qt reports, the platform bridge passes on to every client on the
// accessibility bus; the program's filter stands between them. The entry's
// window, not one of the program's windows, is not reported at all. Qt's
// line control reports every insertion and removal with the characters
// themselves, whatever the echo mode: a masked field's reports go on with
// mask characters instead (no more than the field took), an unechoed
// field's not at all.
QAccessible::UpdateHandler nextHandler = nullptr;
void Filter(QAccessibleEvent* event);

void Forward(QAccessibleEvent* event)
{
    if (nextHandler) {
        nextHandler(event);
        return;
    }
    // The platform's bridge is what updateAccessibility reaches with no
    // handler installed.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&Filter);
}

void MaskTypedText(QAccessibleEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(event->object());
    const QAccessible::Event type = event->type();
    if (!edit || edit->echoMode() == QLineEdit::Normal
        || (type != QAccessible::TextInserted && type != QAccessible::TextRemoved
            && type != QAccessible::TextUpdated)) {
        Forward(event);
        return;
    }
    if (edit->echoMode() == QLineEdit::NoEcho)
        return;
    const QChar mask(edit->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, edit));
    const auto masked = [&](qsizetype n) { return QString(std::max<qsizetype>(n, 0), mask); };
    if (type == QAccessible::TextInserted) {
        auto* e = static_cast<QAccessibleTextInsertEvent*>(event);
        // Reported before the field cuts the insertion to what it can take.
        const qsizetype room = edit->maxLength() - edit->text().size();
        QAccessibleTextInsertEvent out(edit, e->changePosition(),
                                       masked(std::min<qsizetype>(e->textInserted().size(), room)));
        Forward(&out);
    } else if (type == QAccessible::TextRemoved) {
        auto* e = static_cast<QAccessibleTextRemoveEvent*>(event);
        QAccessibleTextRemoveEvent out(edit, e->changePosition(), masked(e->textRemoved().size()));
        Forward(&out);
    } else {
        auto* e = static_cast<QAccessibleTextUpdateEvent*>(event);
        QAccessibleTextUpdateEvent out(edit, e->changePosition(), masked(e->textRemoved().size()),
                                       masked(e->textInserted().size()));
        Forward(&out);
    }
}

void Filter(QAccessibleEvent* event)
{
    if (!IsEntryWindow(event->object()))
        MaskTypedText(event);
}

} // namespace

void InstallAccessibility()
{
    static bool factoryInstalled = false;
    if (!factoryInstalled) {
        // Asked before Qt's own factory, which QApplication installed.
        QAccessible::installFactory(&MakeInterface);
        factoryInstalled = true;
    }
    const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(&Filter);
    if (previous != &Filter)
        nextHandler = previous;
}
