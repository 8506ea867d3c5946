#include "shell/StandardControls.h"

#include "shell/EventBoundary.h"
#include "shell/Language.h"
#include "shell/SurfaceWidget.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <utility>

namespace {

class LineEdit : public QLineEdit {
public:
    LineEdit(TEdit* edit, QWidget* parent)
        : QLineEdit(parent)
        , edit_(edit)
    {
        SetControlOf(this, edit);
    }

protected:
    // The key-down handler sees the key before the field handles it.
    void keyPressEvent(QKeyEvent* e) override
    {
        if (edit_->OnKeyDown) {
            WORD key = VirtualKey(e);
            const TShiftState shift = ShiftOf(e->modifiers());
            QPointer<QLineEdit> self(this);
            EventBoundary::Run([&] { edit_->OnKeyDown(edit_, key, shift); });
            if (!self || !isVisible())
                return;
        }
        if (e->key() == Qt::Key_Escape) {
            e->accept();
            return;
        }
        QLineEdit::keyPressEvent(e);
    }
    // AutoSelect: the whole text is selected when the focus moves into the
    // field other than by a mouse click. The window getting its activation
    // back (a box over it closed, the user returned from another program)
    // or a context menu closing moves no focus, and selects nothing.
    void focusInEvent(QFocusEvent* e) override
    {
        QLineEdit::focusInEvent(e);
        const Qt::FocusReason r = e->reason();
        if (r != Qt::MouseFocusReason && r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
            selectAll();
    }

private:
    TEdit* edit_;
};

class MemoEdit : public QPlainTextEdit {
public:
    // The text goes into the editor when the memo is first shown: the
    // reading room's eight long texts are built at start-up but seen only
    // later, if at all, and filling an editor costs time and memory.
    explicit MemoEdit(QString text)
        : pending_(std::move(text))
    {
    }

protected:
    void showEvent(QShowEvent* e) override
    {
        if (!pending_.isNull()) {
            setPlainText(pending_);
            moveCursor(QTextCursor::Start);
            pending_ = QString();
        }
        QPlainTextEdit::showEvent(e);
    }

    void keyPressEvent(QKeyEvent* e) override
    {
        // Tab moves the focus on, as in a dialog; Esc does nothing.
        if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) {
            e->ignore();
            return;
        }
        if (e->key() == Qt::Key_Escape) {
            e->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(e);
    }

private:
    QString pending_;
};

} // namespace

// -------------------------------------------------------------------- TLabel

TLabel::TLabel(TComponent* owner, TWinControl* parent, const TProps& p)
    : TGraphicControl(owner, parent, p, 0, 0)
{
    boundsPending_ = true; // AutoSize, measured when the size is first read
}

void TLabel::MeasureBounds()
{
    // AutoSize: the label is as large as its one line of text.
    boundsPending_ = false;
    const QFontMetrics fm(Font().ToQFont());
    SetBoundsFields(left_, top_, fm.horizontalAdvance(caption_), fm.height());
}

void TLabel::Paint(QPainter& painter)
{
    // Not transparent: the label fills its rectangle with its colour.
    const QRect r(0, 0, Width(), Height());
    painter.fillRect(r, ToQColor(Color()));
    painter.setFont(Font().ToQFont());
    painter.setPen(ToQColor(Font().Color));
    painter.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption_);
}

// ------------------------------------------------------------------- TButton

void ClassicPushButton::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !e->isAutoRepeat()) {
        click();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QPushButton::keyPressEvent(e);
}

TButton::TButton(TComponent* owner, TWinControl* parent, const TProps& p)
    : TButton(owner, parent, p, nullptr)
{
}

TButton::TButton(TComponent* owner, TWinControl* parent, const TProps& p, std::function<ClassicPushButton*()> make)
    : TWinControl(owner, parent, p, 75, 25)
    , make_(std::move(make))
{
    // A factory belongs to a kind of button still being built: that kind
    // makes the widget once it is whole.
    if (!make_ && parent_ && parent_->HandleAllocated())
        CreateWidgetTree();
}

TButton::~TButton() = default;

void TButton::CreateWidget()
{
    ClassicPushButton* b = make_ ? make_() : new ClassicPushButton(caption_);
    b->setAutoDefault(false);
    b->setDefault(false);
    AttachWidget(b, true);
    QObject::connect(b, &QPushButton::clicked, b, [this] {
        if (OnClick)
            EventBoundary::Run([this] { OnClick(this); });
    });
}

void TButton::Click()
{
    if (auto* b = qobject_cast<QPushButton*>(Widget()))
        b->click();
}

// --------------------------------------------------------------------- TEdit

TEdit::TEdit(TComponent* owner, TWinControl* parent, const TProps& p)
    : TWinControl(owner, parent, p, 121, 21)
    , maxLength_(p.MaxLength > 0 ? p.MaxLength : 32767)
    , password_(!p.PasswordChar.isNull())
{
    if (parent_ && parent_->HandleAllocated())
        CreateWidgetTree();
}

void TEdit::CreateWidget()
{
    auto* e = new LineEdit(this, nullptr);
    e->setMaxLength(maxLength_);
    if (password_)
        e->setEchoMode(QLineEdit::Password);
    e->setContextMenuPolicy(Qt::DefaultContextMenu);
    AttachWidget(e, true);
}

QString TEdit::Text() const
{
    // Nobody can have typed into a field whose widget is not made yet.
    auto* e = qobject_cast<QLineEdit*>(widget_.data());
    return e ? e->text() : QString();
}

// --------------------------------------------------------------------- TMemo

TMemo::TMemo(TComponent* owner, TWinControl* parent, const TProps& p)
    : TMemo(owner, parent, p, nullptr)
{
}

TMemo::TMemo(TComponent* owner, TWinControl* parent, const TProps& p, std::function<QStringList()> lines)
    : TWinControl(owner, parent, p, 185, 89)
    , lines_(TranslatedLines(p.Lines))
    , makeLines_(std::move(lines))
    , readOnly_(p.ReadOnly)
    , scrollBars_(p.ScrollBars)
{
    color_ = p.Color.value_or(clWindow);
    if (parent_ && parent_->HandleAllocated())
        CreateWidgetTree();
}

QStringList TMemo::TranslatedLines(const QStringList& lines) const
{
    // Line by line, as the layout stores them.
    if (!Language::Translating())
        return lines;
    QStringList out;
    out.reserve(lines.size());
    for (const QString& line : lines)
        out << Translated(line);
    return out;
}

const QStringList& TMemo::Lines() const
{
    if (makeLines_) {
        lines_ = makeLines_();
        makeLines_ = nullptr;
    }
    return lines_;
}

void TMemo::CreateWidget()
{
    // Each stored line is followed by a line break, so the caret can also
    // stand on the empty line after the last one.
    const QStringList& lines = Lines();
    auto* m = new MemoEdit(lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    m->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m->setVerticalScrollBarPolicy(scrollBars_ == ssVertical || scrollBars_ == ssBoth ? Qt::ScrollBarAlwaysOn
                                                                                     : Qt::ScrollBarAlwaysOff);
    m->setTabChangesFocus(true);
    m->document()->setDocumentMargin(2); // an edit control's narrow inner margin
    if (readOnly_) {
        // Read-only, yet focusable with a caret; text can be selected and copied.
        m->setReadOnly(true);
        m->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
    QPalette pal = m->palette();
    pal.setColor(QPalette::Base, ToQColor(Color()));
    pal.setColor(QPalette::Text, ToQColor(Font().Color));
    m->setPalette(pal);
    AttachWidget(m, true);
    // A text is known by the title of the panel it is shown in, else by its
    // first line; its scroll bar by the same name.
    if (m->accessibleName().isEmpty()) {
        if (auto* panel = dynamic_cast<TPanel*>(parent_); panel && !panel->AccessibleName().isEmpty())
            m->setAccessibleName(panel->AccessibleName().trimmed());
        else
            for (const QString& line : lines)
                if (!line.trimmed().isEmpty()) {
                    m->setAccessibleName(line.trimmed());
                    break;
                }
    }
    m->verticalScrollBar()->setAccessibleName(m->accessibleName());
    m->horizontalScrollBar()->setAccessibleName(m->accessibleName());
}

QString TMemo::Text() const
{
    QString text;
    for (const QString& line : Lines())
        text += line + QStringLiteral("\r\n");
    return text;
}

// -------------------------------------------------------------------- TPanel

TPanel::TPanel(TComponent* owner, TWinControl* parent, const TProps& p)
    : TWinControl(owner, parent, p, 185, 41)
{
    if (parent_ && parent_->HandleAllocated())
        CreateWidgetTree();
}

TPanel::~TPanel()
{
    delete announcer_.data();
}

void TPanel::SetVisible(bool visible)
{
    TWinControl::SetVisible(visible);
    // Only what is on the screen is announced, and only to a listener.
    if (visible && !AccessibleName().isEmpty() && QAccessible::isActive() && HandleAllocated()
        && Widget()->isVisible()) {
        QAccessibleEvent shown(Announcer(), QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
}

QObject* TPanel::Announcer()
{
    if (!announcer_) {
        announcer_ = new QObject(ClientWidget());
        announcer_->setObjectName(Name() + QStringLiteral("Announcer"));
        SetControlOf(announcer_, this);
    }
    return announcer_;
}

void TPanel::CreateWidget()
{
    AttachWidget(new SurfaceWidget(this), false);
}

void TPanel::PaintSurface(QPainter& painter)
{
    const QRect r(0, 0, width_, height_);
    painter.fillRect(r, ToQColor(Color()));
    // One raised bevel, one pixel wide.
    painter.setPen(ToQColor(clBtnHighlight));
    painter.drawLine(0, 0, width_ - 1, 0);
    painter.drawLine(0, 0, 0, height_ - 1);
    painter.setPen(ToQColor(clBtnShadow));
    painter.drawLine(width_ - 1, 0, width_ - 1, height_ - 1);
    painter.drawLine(0, height_ - 1, width_ - 1, height_ - 1);
    painter.setFont(Font().ToQFont());
    painter.setPen(ToQColor(Font().Color));
    painter.drawText(r.adjusted(1, 1, -1, -1), Qt::AlignCenter | Qt::TextSingleLine, caption_);
    // Over the face and bevel, not under a second fill of the face.
    PaintGraphicControls(painter);
}
