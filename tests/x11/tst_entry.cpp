// The taskbar entry on a real X server as the program starts: it comes while
// the splash is up, without waiting for the gate, and carries the program's
// icon from the moment the server maps it, whether the splash paints at
// once, late, never, or is gone before it could; and the other screens'
// widgets are made ahead all the same.

#include "support/Support.h"

#include "screens/Unit1.h"
#include "screens/Unit2.h"
#include "screens/Unit3.h"
#include "shell/ApplicationWindow.h"

#include <QRegularExpression>
#include <QTimer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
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

// Whether the window manager manages the window: it is in the root
// window's client list, which taskbars show.
bool Managed(QWidget* w)
{
    xcb_connection_t* c = X11();
    if (!c || !w->internalWinId())
        return false;
    const char name[] = "_NET_CLIENT_LIST";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, std::strlen(name), name), nullptr);
    if (!atom)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1 << 16), nullptr);
    std::free(atom);
    bool listed = false;
    if (reply && reply->format == 32) {
        const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
        listed = std::find(ids, ids + xcb_get_property_value_length(reply) / 4, xcb_window_t(w->internalWinId()))
            != ids + xcb_get_property_value_length(reply) / 4;
    }
    std::free(reply);
    return listed;
}

void Report(const char* what, bool value)
{
    Trace::Step(QStringLiteral("state"), QStringLiteral("%1 %2").arg(QLatin1String(what), value ? "yes" : "no"));
}

void WaitAndReport(const char* what, const std::function<bool()>& condition)
{
    Report(what, QTest::qWaitFor(condition, 20000));
}

// Runs `then` on the loop's `turns`th turn from now.
void AfterTurns(int turns, std::function<void()> then)
{
    if (turns == 0)
        then();
    else
        QTimer::singleShot(0, qApp, [turns, then = std::move(then)] { AfterTurns(turns - 1, then); });
}

bool EveryScreenHasItsWidgets()
{
    const auto& forms = Application->Forms();
    return std::all_of(forms.begin(), forms.end(), [](TForm* f) { return f->HandleAllocated(); });
}

// What a splash may go through on a desktop: the window manager maps it
// under other windows (the window system neither exposes it nor asks for its
// paint), or the window system shows it and it does not paint (yet). The
// splash is kept from seeing what it would not get; everything else runs as
// it does.
class Withhold : public QObject {
public:
    Withhold(bool windowSystem, bool paint)
        : windowSystem_(windowSystem)
        , paint_(paint)
    {
        qApp->installEventFilter(this); // before any filter of the program's
    }
    // Called on the turn the window system first shows the splash.
    std::function<void()> onFirstSight;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (!Form1 || !Form1->HandleAllocated() || (e->type() != QEvent::Expose && e->type() != QEvent::Paint))
            return false;
        if (watched == Form1->ClientWidget())
            return e->type() == QEvent::Paint && paint_;
        QWindow* window = Form1->Window()->windowHandle();
        if (watched != window)
            return false;
        if (windowSystem_)
            return true;
        if (window->isExposed() && onFirstSight)
            std::exchange(onFirstSight, nullptr)();
        return false;
    }

private:
    bool windowSystem_, paint_;
};

} // namespace

class EntryTest : public QObject {
    Q_OBJECT
public:
    EntryTest()
    {
        RegisterScenario(QStringLiteral("start"), [] {
            const QString how = qEnvironmentVariable("QUIB_SPLASH");
            StartTour();
            // The splash stays up: the entry has to come while it shows.
            Form1->startup->SetEnabled(false);
            QWidget* entry = Application->AppWindow();
            static Withhold* withhold = nullptr;
            withhold = new Withhold(how == "unseen", how == "unseen" || how == "unpainted");
            // The wait for the first paint ends two turns after it: the
            // entry is there on the third.
            if (how == "painted" || how == "unpainted")
                withhold->onFirstSight = [entry] {
                    AfterTurns(3, [entry] {
                        Report("entry shown three turns after the splash was first seen", entry->isVisible());
                        Report("icon back then", !QApplication::windowIcon().isNull());
                    });
                };
            if (how == "hidden") {
                // Moved on to the gate as the splash is shown, before it can paint.
                Form1->OnActivate = [entry](TObject*) {
                    Form2->Show();
                    Form1->Hide();
                    Report("entry shown with the gate", entry->isVisible());
                    Report("icon back then", !QApplication::windowIcon().isNull());
                    AfterTurns(1, [] { Report("next screen made ahead on the next turn", Form3->HandleAllocated()); });
                };
            }
            if (how == "minimized") {
                Application->SetLaunchState(wsMinimized);
                AfterTurns(1, [entry] { Report("entry shown on the first turn", entry->isVisible()); });
            }
            QTimer::singleShot(0, [entry, how] {
                if (how == "minimized")
                    WaitAndReport("entry managed", [entry] { return Managed(entry); });
                else
                    WaitAndReport("entry mapped", [entry] { return Viewable(entry); });
                Report("entry icon 32 x 32", IconSizes(entry).contains(QSize(32, 32)));
                Report("gate shown", Form2->Showing());
                WaitAndReport("widgets made ahead", EveryScreenHasItsWidgets);
                delete withhold;
                Application->EndAtOnce(0);
            });
            return Application->Run();
        });
    }

private slots:
    void entryComesWithoutWaitingForTheGate_data()
    {
        QTest::addColumn<QString>("splash");
        QTest::addColumn<QStringList>("states");
        // The entry follows the splash's first paint.
        QTest::newRow("painted") << "painted"
                                 << QStringList{"entry shown three turns after the splash was first seen yes",
                                                "icon back then yes", "entry mapped yes", "entry icon 32 x 32 yes",
                                                "gate shown no", "widgets made ahead yes"};
        // Exposed, it would paint at once; the entry does not wait for more.
        QTest::newRow("exposed, not painted")
            << "unpainted"
            << QStringList{"entry shown three turns after the splash was first seen yes",
                           "icon back then yes",
                           "entry mapped yes",
                           "entry icon 32 x 32 yes",
                           "gate shown no",
                           "widgets made ahead yes"};
        // Mapped under other windows: neither comes, and the entry comes a
        // little later all the same.
        QTest::newRow("neither exposed nor painted")
            << "unseen"
            << QStringList{"entry mapped yes", "entry icon 32 x 32 yes", "gate shown no", "widgets made ahead yes"};
        // Hidden before it could paint: the gate brings the entry, with the
        // icon, and the screens' widgets are still made ahead.
        QTest::newRow("hidden before its first paint")
            << "hidden"
            << QStringList{"entry shown with the gate yes", "icon back then yes",
                           "next screen made ahead on the next turn yes", "entry mapped yes",
                           "entry icon 32 x 32 yes", "gate shown yes", "widgets made ahead yes"};
        // Minimised, the entry is all there is to show: nothing waits for a
        // paint that may never come.
        QTest::newRow("minimised")
            << "minimized"
            << QStringList{"entry shown on the first turn yes", "entry managed yes", "entry icon 32 x 32 yes",
                           "gate shown no", "widgets made ahead yes"};
    }
    void entryComesWithoutWaitingForTheGate()
    {
        QFETCH(QString, splash);
        QFETCH(QStringList, states);
        const ChildResult r = RunChild(QStringLiteral("start"), {QStringLiteral("QUIB_SPLASH=") + splash}, 60000);
        QCOMPARE(r.exitCode, 0);
        // (Each report comes when its own wait is over: their order is not
        // the program's.)
        QStringList got =
            r.steps.filter(QRegularExpression("^state ")).replaceInStrings(QRegularExpression("^state "), "");
        got.sort();
        states.sort();
        COMPARE_STEPS(got, states);
    }
};

QUIB_TEST_MAIN(EntryTest)
#include "tst_entry.moc"
