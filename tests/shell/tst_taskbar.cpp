// The application window, the program's one taskbar entry, on small screens
// of the test's own: when it is there, where its activation goes, and
// minimising and restoring the whole program. The window manager's part
// (minimising or restoring one window, activating one) is played through
// the platform's window, which reports back as the X11 platform does.

#include "shell/ApplicationWindow.h"
#include "support/SmallScreens.h"
#include "support/Support.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

namespace {

bool Minimized(QWidget* w)
{
    return w->windowState() & Qt::WindowMinimized;
}

// The window manager minimises or restores one window, as its title-bar
// button or the taskbar entry asks it to.
void WindowManagerSets(QWidget* w, bool minimized)
{
    w->windowHandle()->setWindowStates(minimized ? Qt::WindowMinimized : Qt::WindowNoState);
}

// The offscreen platform reports each show and activation later, as a window
// manager would; the reports are let through before a case looks.
void Settle(QWidget* active)
{
    QTRY_COMPARE(QApplication::activeWindow(), active);
    QTest::qWait(20); // no late report may move it
    QCOMPARE(QApplication::activeWindow(), active);
}

} // namespace

class TaskbarTest : public SmallScreensFixture {
    Q_OBJECT

private slots:
    void entryIsThereWhileAScreenIsVisible()
    {
        ApplicationWindow* entry = Application->AppWindow();
        auto* a = new Screen(QStringLiteral("A"));
        auto* b = new Screen(QStringLiteral("B"));
        QVERIFY(!entry->isVisible());
        QCOMPARE(entry->windowTitle(), QStringLiteral("Quib"));
        QVERIFY(!entry->windowIcon().isNull());
        a->Show();
        QVERIFY(entry->isVisible());
        b->Show();
        a->Hide();
        QVERIFY(entry->isVisible()); // a move: the target is shown before the source hides
        // A box is no screen: with the last screen gone, the entry goes too.
        b->Hide();
        QVERIFY(!entry->isVisible());
        b->Show();
        QVERIFY(entry->isVisible());
        // Nothing of it shows on the desktop.
        QCOMPARE(entry->size(), QSize(1, 1));
        QVERIFY(!entry->frameGeometry().intersects(QGuiApplication::primaryScreen()->virtualGeometry()));
        Application->DestroyForms();
        QVERIFY(!entry->isVisible());
    }

    // A click on the entry, or choosing it in a window switcher.
    void activatingTheEntryActivatesTheActiveScreenOrTheBoxOverIt()
    {
        auto* a = new Screen(QStringLiteral("A"));
        auto* b = new Screen(QStringLiteral("B"));
        a->Show();
        b->Show();
        Settle(b->Window());
        const int activations = b->activations;
        TraceRecorder trace;
        Application->AppWindow()->activateWindow();
        QTRY_VERIFY(trace.Steps().isEmpty() && QApplication::activeWindow() == b->Window());
        QCOMPARE(Application->ActiveForm(), b);
        QCOMPARE(b->activations, activations); // no new activation

        QWidget* boxSeen = nullptr;
        QWidget* activeAfter = nullptr;
        QTimer::singleShot(0, [&] {
            boxSeen = QApplication::activeModalWidget();
            Application->AppWindow()->activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), boxSeen);
            activeAfter = QApplication::activeWindow();
            qobject_cast<QMessageBox*>(boxSeen)->button(QMessageBox::Ok)->click();
        });
        ShowMessage(QStringLiteral("Привет"));
        QVERIFY(boxSeen);
        QCOMPARE(activeAfter, boxSeen);
    }

    // Minimised by the entry or by one screen's own title-bar button: every
    // visible screen goes, hidden ones stay hidden; restored, the same ones
    // come back with the same screen active. Visible never changes and no
    // handler runs.
    void minimiseAndRestoreActOnTheWholeProgram_data()
    {
        QTest::addColumn<QString>("minimisedBy");
        QTest::addColumn<QString>("restoredBy");
        QTest::newRow("entry, entry") << "entry"
                                      << "entry";
        QTest::newRow("a screen's button, entry") << "C"
                                                  << "entry";
        QTest::newRow("a screen's button, that screen") << "C"
                                                        << "C";
    }
    void minimiseAndRestoreActOnTheWholeProgram()
    {
        QFETCH(QString, minimisedBy);
        QFETCH(QString, restoredBy);
        ApplicationWindow* entry = Application->AppWindow();
        auto* a = new Screen(QStringLiteral("A"));
        auto* b = new Screen(QStringLiteral("B"));
        auto* c = new Screen(QStringLiteral("C"), bsSizeable);
        auto* hidden = new Screen(QStringLiteral("D"));
        a->Show();
        c->Show();
        b->Show();
        Settle(b->Window());
        const int activations[] = {a->activations, b->activations, c->activations};
        auto source = [&](const QString& name) -> QWidget* {
            return name == QLatin1String("entry") ? static_cast<QWidget*>(entry)
                                                  : Application->FindForm(name)->Window();
        };
        const QList<QWidget*> shown{entry, a->Window(), b->Window(), c->Window()};
        TraceRecorder trace;

        WindowManagerSets(source(minimisedBy), true);
        QTRY_VERIFY(entry->Minimized());
        for (QWidget* w : shown) {
            QTRY_VERIFY2(Minimized(w), qPrintable(w->objectName()));
            QVERIFY(w->isVisible());
        }
        QVERIFY(!Minimized(hidden->Window()));
        QVERIFY(!hidden->Window()->isVisible());
        // The window system's reports while the program goes are no user's choice.
        Application->WindowActivated(a);
        QCOMPARE(Application->ActiveForm(), b);

        WindowManagerSets(source(restoredBy), false);
        QTRY_VERIFY(!entry->Minimized());
        for (QWidget* w : shown)
            QTRY_VERIFY2(!Minimized(w), qPrintable(w->objectName()));
        QVERIFY(!hidden->Window()->isVisible());
        Settle(b->Window());
        // Late reports of the program's own requests change nothing.
        for (QWidget* w : shown)
            QVERIFY2(!Minimized(w), qPrintable(w->objectName()));
        QCOMPARE(Application->ActiveForm(), b);
        QVERIFY(trace.Only({"show", "hide", "activate"}).isEmpty());
        QCOMPARE(a->activations, activations[0]);
        QCOMPARE(b->activations, activations[1]);
        QCOMPARE(c->activations, activations[2]);
        // Back to normal, a click on another screen is the user's again.
        Application->WindowActivated(a);
        QCOMPARE(Application->ActiveForm(), a);
        QCOMPARE(a->activations, activations[0] + 1);
    }

    // The splash timer may move on while the program is minimised: the
    // screen it shows stays off the desktop with the others and is the one
    // active when the program comes back.
    void screenShownWhileMinimisedComesBackWithTheOthers()
    {
        ApplicationWindow* entry = Application->AppWindow();
        auto* a = new Screen(QStringLiteral("A"));
        auto* b = new Screen(QStringLiteral("B"));
        a->Show();
        Settle(a->Window());
        WindowManagerSets(entry, true);
        QTRY_VERIFY(Minimized(a->Window()));
        b->Show();
        a->Hide();
        QVERIFY(b->Window()->isVisible());
        QVERIFY(Minimized(b->Window()));
        QCOMPARE(Application->ActiveForm(), b);
        QVERIFY(entry->isVisible());
        WindowManagerSets(entry, false);
        QTRY_VERIFY(!Minimized(b->Window()));
        Settle(b->Window());
        // Hidden while minimised, a screen shown later is not minimised.
        a->Show();
        QVERIFY(!Minimized(a->Window()));
        Settle(a->Window());
        QVERIFY(!Minimized(a->Window()));
    }

    // The entry's Close is the application-level close: a close request to
    // the main screen while there is one, nothing once it is gone.
    void closingTheEntryIsTheApplicationLevelClose()
    {
        auto* first = new Screen(QStringLiteral("A"));
        auto* other = new Screen(QStringLiteral("B"));
        int closeRequests = 0;
        first->OnClose = [&](TObject*, TCloseAction&) { ++closeRequests; };
        other->OnClose = [&](TObject*, TCloseAction&) { QFAIL("only the main screen is asked"); };
        other->Show();
        QCloseEvent close;
        QApplication::sendEvent(Application->AppWindow(), &close);
        QCOMPARE(closeRequests, 1);
        QVERIFY(!close.isAccepted()); // the entry itself stays
        QVERIFY(Application->AppWindow()->isVisible());
        FreeAndNil(first);
        QCloseEvent again;
        QApplication::sendEvent(Application->AppWindow(), &again);
        QVERIFY(other->Window()->isVisible());
    }

    void programWindowsAreScreensAndBoxesOnly()
    {
        auto* a = new Screen(QStringLiteral("A"));
        QVERIFY(IsProgramWindow(a->Window()));
        QVERIFY(!IsProgramWindow(a->ClientWidget()));
        QVERIFY(!IsProgramWindow(Application->AppWindow()));
        QMessageBox box;
        QVERIFY(IsProgramWindow(&box));
        QMenu menu;
        QVERIFY(!IsProgramWindow(&menu));
    }
};

QUIB_TEST_MAIN(TaskbarTest)
#include "tst_taskbar.moc"
