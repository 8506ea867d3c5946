// The taskbar entry on a real X server as the program starts normally: it
// comes while the splash is up, without waiting for the gate, and carries the
// program's icon from the moment the server maps it.

#include "support/Support.h"

#include "screens/Unit1.h"
#include "screens/Unit2.h"
#include "shell/ApplicationWindow.h"

#include <QRegularExpression>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {

xcb_connection_t* X11()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Whether the server shows the window (mapped, and its frame too).
bool Viewable(QWidget* w)
{
    xcb_connection_t* c = X11();
    if (!c || !w->internalWinId())
        return false;
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, xcb_window_t(w->internalWinId())), nullptr);
    const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
}

// The sizes of the pictures in the window's _NET_WM_ICON, as the server holds it.
QList<QSize> IconSizes(QWidget* w)
{
    xcb_connection_t* c = X11();
    QList<QSize> sizes;
    if (!c || !w->internalWinId())
        return sizes;
    const char name[] = "_NET_WM_ICON";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, std::strlen(name), name), nullptr);
    if (!atom)
        return sizes;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, xcb_window_t(w->internalWinId()), atom->atom, XCB_ATOM_CARDINAL, 0, 1 << 20),
        nullptr);
    std::free(atom);
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const quint32*>(xcb_get_property_value(reply));
        const int n = xcb_get_property_value_length(reply) / 4;
        // Width, height, then that many pixels, for each picture.
        for (int i = 0; i + 1 < n; i += 2 + int(data[i] * data[i + 1]))
            sizes << QSize(int(data[i]), int(data[i + 1]));
    }
    std::free(reply);
    return sizes;
}

void Report(const char* what, bool value)
{
    Trace::Step(QStringLiteral("state"), QStringLiteral("%1 %2").arg(QLatin1String(what), value ? "yes" : "no"));
}

} // namespace

class EntryTest : public QObject {
    Q_OBJECT
public:
    EntryTest()
    {
        RegisterScenario(QStringLiteral("start"), [] {
            StartTour();
            // The splash stays up: the entry has to come while it shows.
            Form1->startup->SetEnabled(false);
            QTimer::singleShot(0, [] {
                QWidget* entry = Application->AppWindow();
                Report("entry mapped", QTest::qWaitFor([entry] { return Viewable(entry); }, 20000));
                Report("entry icon 32 x 32", IconSizes(entry).contains(QSize(32, 32)));
                Report("splash mapped", Viewable(Form1->Window()));
                Report("gate shown", Form2->Showing());
                Application->EndAtOnce(0);
            });
            return Application->Run();
        });
    }

private slots:
    void entryComesWithTheSplash()
    {
        const ChildResult r = RunChild(QStringLiteral("start"));
        QCOMPARE(r.exitCode, 0);
        COMPARE_STEPS(r.steps.filter(QRegularExpression("^state ")),
                      (QStringList{"state entry mapped yes", "state entry icon 32 x 32 yes", "state splash mapped yes",
                                   "state gate shown no"}));
    }
};

QUIB_TEST_MAIN(EntryTest)
#include "tst_entry.moc"
