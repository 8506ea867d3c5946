// Minimising and restoring the whole program on a real window manager: what
// comes back active is the screen that was active, as the X server and the
// window manager see it, not only as the program's registry has it; and the
// windows the window manager focuses on the way back activate no screen.

#include "shell/ApplicationWindow.h"
#include "support/SmallScreens.h"
#include "support/Support.h"

#include <QAbstractNativeEventFilter>
#include <QSet>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {

xcb_connection_t* X11()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_window_t Root()
{
    return xcb_setup_roots_iterator(xcb_get_setup(X11())).data->root;
}

xcb_atom_t Atom(const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(X11(), xcb_intern_atom(X11(), 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

xcb_window_t Id(QWidget* w)
{
    return xcb_window_t(w->winId());
}

// A request to the window manager, as pagers and taskbars send them.
void AskWindowManager(xcb_window_t window, const char* message, std::uint32_t data0)
{
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = window;
    e.type = Atom(message);
    e.data.data32[0] = data0;
    e.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(X11(), 0, Root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&e));
    xcb_flush(X11());
}

// The minimise button of a window's frame, or the entry's, in a taskbar.
void Minimise(QWidget* w)
{
    AskWindowManager(Id(w), "WM_CHANGE_STATE", 3 /* IconicState */);
}

// A click on a window in a taskbar, pager or window switcher.
void Choose(QWidget* w)
{
    AskWindowManager(Id(w), "_NET_ACTIVE_WINDOW", 2 /* from a pager */);
}

bool Viewable(QWidget* w)
{
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(X11(), xcb_get_window_attributes(X11(), Id(w)), nullptr);
    const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
}

// The window that has the keyboard, as the X server says.
xcb_window_t InputFocus()
{
    xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(X11(), xcb_get_input_focus(X11()), nullptr);
    const xcb_window_t focus = reply ? reply->focus : xcb_window_t(XCB_NONE);
    std::free(reply);
    return focus;
}

// The active window, as the window manager announces it.
xcb_window_t ActiveWindow()
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        X11(), xcb_get_property(X11(), 0, Root(), Atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1), nullptr);
    xcb_window_t active = XCB_NONE;
    if (reply && xcb_get_property_value_length(reply) == 4)
        active = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return active;
}

// Waits until the window manager has handled every request made so far, the
// program's included, and the program has handled every event that came of
// them: the window manager answers a request for frame extents on a window of
// the test's own in turn, and the program hears of that answer only after
// every event sent to it before.
class PropertyHeard : public QAbstractNativeEventFilter {
public:
    explicit PropertyHeard(xcb_window_t window)
        : window_(window)
    {
        qApp->installNativeEventFilter(this);
    }
    ~PropertyHeard() override { qApp->removeNativeEventFilter(this); }
    bool heard = false;

protected:
    bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override
    {
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY
            && reinterpret_cast<const xcb_property_notify_event_t*>(e)->window == window_)
            heard = true;
        return false;
    }

private:
    xcb_window_t window_;
};

bool WindowManagerCaughtUp()
{
    xcb_connection_t* c = X11();
    const xcb_window_t probe = xcb_generate_id(c);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, Root(), 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    PropertyHeard answer(probe);
    AskWindowManager(probe, "_NET_REQUEST_FRAME_EXTENTS", 0);
    const bool answered = QTest::qWaitFor([&] { return answer.heard; });
    // Window-system events the program took in with the answer are handled
    // on this turn of the loop.
    QCoreApplication::processEvents();
    xcb_destroy_window(c, probe);
    xcb_flush(c);
    return answered;
}

// The window manager's reports of windows minimised, as the program gets
// them: a restore that comes before the program has heard of the minimising
// is another case.
class MinimisedReports : public QObject {
public:
    MinimisedReports() { qApp->installEventFilter(this); }
    ~MinimisedReports() override { qApp->removeEventFilter(this); }
    bool Heard(QWidget* w) const { return heard_.contains(w->windowHandle()); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::WindowStateChange && e->spontaneous() && o->isWindowType()
            && (static_cast<QWindow*>(o)->windowStates() & Qt::WindowMinimized))
            heard_.insert(static_cast<QWindow*>(o));
        return false;
    }

private:
    QSet<QObject*> heard_;
};

} // namespace

class RestoreTest : public SmallScreensFixture {
    Q_OBJECT

private slots:
    void restoredProgramActivatesTheScreenThatWasActive_data()
    {
        QTest::addColumn<QString>("restoredBy");
        QTest::newRow("the entry") << "entry";
        QTest::newRow("the active screen") << "B";
        // The window manager focuses the window the user restored the program
        // by, then each window the program maps again; none of that is the
        // user's choice of a screen.
        QTest::newRow("another screen") << "A";
    }
    void restoredProgramActivatesTheScreenThatWasActive()
    {
        QFETCH(QString, restoredBy);
        ApplicationWindow* entry = Application->AppWindow();
        auto* a = new Screen(QStringLiteral("A"));
        auto* b = new Screen(QStringLiteral("B"));
        auto* c = new Screen(QStringLiteral("C"), bsSizeable);
        // At a user's pace: each screen shown once the one before is active.
        for (TForm* f : {static_cast<TForm*>(a), static_cast<TForm*>(c), static_cast<TForm*>(b)}) {
            f->Show();
            QTRY_COMPARE(InputFocus(), Id(f->Window()));
            QVERIFY(WindowManagerCaughtUp());
        }
        const QList<QWidget*> shown{a->Window(), b->Window(), c->Window()};
        QCOMPARE(InputFocus(), Id(b->Window()));
        QCOMPARE(QApplication::activeWindow(), b->Window());
        QCOMPARE(Application->ActiveForm(), b);
        const int activations[] = {a->activations, b->activations, c->activations};
        TraceRecorder trace;

        MinimisedReports reports;
        Minimise(entry);
        for (QWidget* w : shown) {
            QTRY_VERIFY2(!Viewable(w), qPrintable(w->objectName()));
            QTRY_VERIFY2(reports.Heard(w), qPrintable(w->objectName()));
        }
        QVERIFY(entry->Minimized());

        Choose(restoredBy == QLatin1String("entry") ? static_cast<QWidget*>(entry)
                                                    : Application->FindForm(restoredBy)->Window());
        QTRY_VERIFY(!entry->Minimized());
        for (QWidget* w : shown)
            QTRY_VERIFY2(Viewable(w), qPrintable(w->objectName()));
        // The program asks for its screen once it is mapped again.
        QTRY_COMPARE(InputFocus(), Id(b->Window()));
        QVERIFY(WindowManagerCaughtUp());
        QCOMPARE(InputFocus(), Id(b->Window())); // and nothing took it away since
        QTRY_COMPARE(ActiveWindow(), Id(b->Window()));
        QTRY_COMPARE(QApplication::activeWindow(), b->Window());
        QCOMPARE(Application->ActiveForm(), b);
        // The windows the window manager focused on the way back were never
        // the active screen: no screen was activated, no handler ran.
        QCOMPARE(trace.Only({"activate"}), QStringList());
        QCOMPARE(a->activations, activations[0]);
        QCOMPARE(b->activations, activations[1]);
        QCOMPARE(c->activations, activations[2]);
    }
};

QUIB_TEST_MAIN(RestoreTest)
#include "tst_restore.moc"
