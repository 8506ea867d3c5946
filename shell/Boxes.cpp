#include "shell/Boxes.h"

#include "shell/Trace.h"

#include <QMessageBox>
#include <QPointer>

namespace Boxes {

namespace {

struct BoxStyle {
    const char* objectName;
    const char* traceStep;
    QMessageBox::Icon icon;
    bool okIsDefaultAndEscape; // the start-up failure box keeps the toolkit's own choice
};

BoxStyle StyleOf(BoxKind kind)
{
    switch (kind) {
    case BoxKind::Message: return {"MessageBox", "box", QMessageBox::NoIcon, true};
    case BoxKind::Exception: return {"ExceptionBox", "exception", QMessageBox::Critical, true};
    case BoxKind::StartupFailure: return {"StartupFailureBox", "startup-failure", QMessageBox::Critical, false};
    }
    return {};
}

QPointer<QMessageBox> current;

} // namespace

void Present(BoxKind kind, const QString& title, const QString& text)
{
    const BoxStyle style = StyleOf(kind);
    const QString name = QString::fromLatin1(style.objectName);
    Trace::Step(QString::fromLatin1(style.traceStep), text);
    QMessageBox box(style.icon, title, text, QMessageBox::Ok);
    box.setObjectName(name);
    if (style.okIsDefaultAndEscape) {
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
    }
    QPointer<QMessageBox> outer = current;
    current = &box;
    box.exec();
    current = outer;
    if (kind != BoxKind::StartupFailure)
        Trace::Step(QStringLiteral("dismiss"), name);
}

QMessageBox* Current()
{
    // Not before it is shown: a key or click sent to a box that is not up
    // yet would be lost.
    return current && current->isVisible() ? current.data() : nullptr;
}

bool Presenting()
{
    return !current.isNull();
}

} // namespace Boxes
