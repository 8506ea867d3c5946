// The pass-word gate: its layout, the check by Enter and by Ok, every typed
// text against the shipped word, mismatches, the cues that fail, the ways
// out, and the GatePassword setting as the gate sees it.

#include "EntryFixture.h"

#include "screens/Unit1.h"
#include "screens/Unit2.h"
#include "screens/Unit3.h"
#include "settings/GatePassword.h"
#include "support/ShippedWord.h"

#include <QLineEdit>
#include <QPushButton>
#include <QElapsedTimer>
#include <QSettings>
#include <QTimer>
#include <cstdio>
#include <sodium.h>
#include <sys/stat.h>

namespace {

// Enter in the field on the right word.
const QStringList Accepted{"open Player1", "play Player1", "show Form3", "activate Form3", "hide Form2"};
// Ok on the right word: the same, then the splash screen is destroyed.
const QStringList AcceptedByOk = Accepted + QStringList{"destroy Form1"};
// A wrong word, the refuse cue's first time.
const QStringList Refused{"open Player2", "play Player2", "box С Новым годом!!!", "dismiss MessageBox"};
// A wrong word again: the refuse cue is cut off and starts afresh.
const QStringList RefusedAgain = QStringList{"close Player2"} + Refused;
// The exit path from the gate: the screens go newest first, and a cue still
// open closes with its screen.
QStringList ExitPath(bool splashDestroyed = false, bool acceptCueOpen = false)
{
    QStringList steps;
    for (int n = 13; n >= (splashDestroyed ? 2 : 1); --n) {
        steps << QStringLiteral("destroy Form%1").arg(n);
        if (n == 2 && acceptCueOpen)
            steps << QStringLiteral("close Player1");
    }
    return steps << QStringLiteral("exit 0");
}

QLineEdit* Field()
{
    return qobject_cast<QLineEdit*>(Form2->Edit1->Widget());
}

// From start-up to the gate, the way the splash timer does it, and until
// the window system has made the gate the active window.
bool ToTheGate()
{
    Form1->Show();
    Form1->startupTimer(Form1->startup);
    return QTest::qWaitForWindowActive(Form2->Window());
}

void Type(const QString& text)
{
    TypeText(Form2->Edit1->Widget(), text);
}

void PressEnter(Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(Form2->Edit1->Widget(), Qt::Key_Return, modifiers);
}

enum class Submit { Enter, Ok };

void SubmitBy(Submit how)
{
    if (how == Submit::Enter)
        PressEnter();
    else
        QTest::mouseClick(Form2->Button2->Widget(), Qt::LeftButton);
}

void WriteIni(const QString& configHome, const QByteArray& content)
{
    QDir().mkpath(configHome + QStringLiteral("/Quib"));
    QFile f(configHome + QStringLiteral("/Quib/Quib.ini"));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

QString HashOf(const QByteArray& word)
{
    char out[crypto_pwhash_STRBYTES];
    if (sodium_init() < 0
        || crypto_pwhash_str(out, word.constData(), word.size(), TGatePassword::Passes,
                             std::size_t(TGatePassword::MemoryKiB) * 1024)
            != 0)
        return {};
    return QString::fromLatin1(out);
}

} // namespace

class GateTest : public QObject {
    Q_OBJECT
public:
    GateTest()
    {
        // Ways out of the gate, each ending the process.
        RegisterScenario(QStringLiteral("cancel-clicked"), [] {
            StartTour();
            ToTheGate();
            Type(ShippedWord());
            Trace::Step(QStringLiteral("mark"), QStringLiteral("cancel"));
            QTest::mouseClick(Form2->Button1->Widget(), Qt::LeftButton);
            return 42;
        });
        RegisterScenario(QStringLiteral("enter-on-cancel"), [] {
            StartTour();
            ToTheGate();
            Type(ShippedWord());
            Form2->Button1->SetFocus();
            Trace::Step(QStringLiteral("mark"), QStringLiteral("cancel"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            return 42;
        });
        RegisterScenario(QStringLiteral("gate-closed"), [] {
            StartTour();
            ToTheGate();
            Trace::Step(QStringLiteral("mark"), QStringLiteral("cancel"));
            Form2->Close();
            return 42;
        });
        // After Enter, the taskbar entry's Close reaches the hidden splash
        // screen: the orderly end.
        RegisterScenario(QStringLiteral("app-close-after-enter"), [] {
            StartTour();
            QTimer::singleShot(0, [] {
                ToTheGate();
                Type(ShippedWord());
                PressEnter();
                Trace::Step(QStringLiteral("mark"), QStringLiteral("app-close"));
                Application->Close();
            });
            return Application->Run();
        });
        // After Ok there is no main screen: the same command does nothing,
        // and closing the hall is what ends the program here.
        RegisterScenario(QStringLiteral("app-close-after-ok"), [] {
            StartTour();
            QTimer::singleShot(0, [] {
                ToTheGate();
                Type(ShippedWord());
                QTest::mouseClick(Form2->Button2->Widget(), Qt::LeftButton);
                Trace::Step(QStringLiteral("mark"), QStringLiteral("app-close"));
                Application->Close();
                QTimer::singleShot(300, [] {
                    Trace::Step(QStringLiteral("mark"), QStringLiteral("hall-close"));
                    Form3->Close();
                });
            });
            return Application->Run();
        });
        // Start-up with whatever configuration the parent prepared.
        RegisterScenario(QStringLiteral("start-up"), [] {
            // The failure box's text runs over several lines; one trace line
            // each step, its line breaks escaped, brings all of it back.
            TraceToStdout();
            // A failure box is held open past the splash time (the splash
            // timer runs from Form1's building, which comes after this), as
            // a user still reading it would.
            QElapsedTimer clock;
            clock.start();
            QTimer holder;
            holder.setInterval(50);
            QObject::connect(&holder, &QTimer::timeout, [&] {
                QWidget* box = QApplication::activeModalWidget();
                if (!box || !Form1 || clock.elapsed() < Form1->startup->Interval() + 1000)
                    return;
                Trace::Step(QStringLiteral("mark"), QStringLiteral("held"));
                QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
            });
            holder.start();
            StartTour();
            Trace::Step(QStringLiteral("mark"), QStringLiteral("started"));
            return 0;
        });
    }

private slots:
    void initTestCase() { cues_ = std::make_unique<CueFolder>(); }

    void init()
    {
        cues_->Restore();
        StartTour();
        QVERIFY(ToTheGate());
    }

    void cleanup()
    {
        EndTour();
        QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quib"), QStringLiteral("Quib"))
            .remove(QLatin1String(TGatePassword::Key));
    }

    // Bounds, captions and the hint are held by the golden layout dump
    // (tests/layout); here, what the widgets make of them.
    void controlsFollowTheLayout()
    {
        for (TButton* b : {Form2->Button1, Form2->Button2}) {
            auto* pb = qobject_cast<QPushButton*>(b->Widget());
            QVERIFY(!pb->isDefault() && !pb->autoDefault()); // Enter and Esc mean nothing screen-wide
        }

        QCOMPARE(Field()->maxLength(), 20);
        // --set-password refuses what the field could never take.
        QCOMPARE(Field()->maxLength(), TGatePassword::MaxLength);
        QCOMPARE(Field()->echoMode(), QLineEdit::Password);
        QVERIFY(Field()->text().isEmpty());
        QCOMPARE(Field()->toolTip(), Form2->Edit1->Hint());

        QCOMPARE(Form2->Player1->FileName(), QStringLiteral("s_ys1.rlk"));
        QCOMPARE(Form2->Player2->FileName(), QStringLiteral("s_ys2.rlk"));
        for (TMediaPlayer* p : {Form2->Player1, Form2->Player2})
            QVERIFY(!Form2->Window()->findChild<QWidget*>(p->Name()) && !p->IsOpen());
    }

    void fieldShowsOneStarPerCharacter()
    {
        Type(QStringLiteral("тр amp"));
        QCOMPARE(Field()->text(), QStringLiteral("тр amp"));
        QCOMPARE(Field()->displayText(), QStringLiteral("******"));
    }

    void tabWalksFieldOkCancelAndBack()
    {
        QCOMPARE(FocusName(), QStringLiteral("Edit1")); // first in tab order when shown
        QStringList walk;
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walk << FocusName();
        }
        QCOMPARE(walk, (QStringList{"Button2", "Button1", "Edit1"}));
    }

    void enterRunsTheCheckWhateverModifiersAreHeld_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Enter") << Qt::Key_Return << Qt::KeyboardModifiers(Qt::NoModifier);
        QTest::newRow("Shift+Enter") << Qt::Key_Return << Qt::KeyboardModifiers(Qt::ShiftModifier);
        QTest::newRow("Ctrl+Enter") << Qt::Key_Return << Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::newRow("Ctrl+Shift+Enter")
            << Qt::Key_Return << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier);
        QTest::newRow("keypad Enter") << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier);
    }

    void enterRunsTheCheckWhateverModifiersAreHeld()
    {
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        Type(ShippedWord());
        TraceRecorder trace;
        QTest::keyClick(Form2->Edit1->Widget(), key, modifiers);
        COMPARE_STEPS(trace.Steps(), Accepted);
        QVERIFY(Form3->Window()->isVisible());
        QVERIFY(!Form2->Window()->isVisible());
        // The Enter path keeps the splash screen, hidden, as the main screen.
        QVERIFY(Form1 && Application->MainForm() == Form1);
        // The accept cue plays on after the gate is gone.
        QVERIFY(Form2->Player1->IsOpen());
    }

    void okLetsInAndDestroysTheSplash_data()
    {
        QTest::addColumn<int>("press");
        QTest::newRow("mouse click") << 0;
        QTest::newRow("Space while Ok has the focus") << int(Qt::Key_Space);
        QTest::newRow("Enter while Ok has the focus") << int(Qt::Key_Return);
    }

    void okLetsInAndDestroysTheSplash()
    {
        QFETCH(int, press);
        Type(ShippedWord());
        TraceRecorder trace;
        if (press == 0) {
            QTest::mouseClick(Form2->Button2->Widget(), Qt::LeftButton);
        } else {
            QTest::keyClick(Form2->Edit1->Widget(), Qt::Key_Tab);
            QCOMPARE(FocusName(), QStringLiteral("Button2"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(press));
        }
        COMPARE_STEPS(trace.Steps(), AcceptedByOk);
        QVERIFY(Form1 == nullptr);
        QVERIFY(Application->MainForm() == nullptr);
        QVERIFY(Application->FindForm(QStringLiteral("Form1")) == nullptr);
        QVERIFY(Form3->Window()->isVisible() && !Form2->Window()->isVisible());
    }

    // Every text a user might type, against the shipped word, by either path.
    void typedTexts_data()
    {
        QTest::addColumn<int>("path");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("inField");
        QTest::addColumn<bool>("match");
        // The near misses are made from the shipped word, so they follow it.
        const QString word = ShippedWord();
        const QString repeated = word.repeated(TGatePassword::MaxLength / word.size() + 2);
        const QString twenty = repeated.left(TGatePassword::MaxLength);
        const struct {
            const char* name;
            QString typed;
            QString inField;
            bool match;
        } rows[] = {
            {"right", word, word, true},
            {"capital first", word.left(1).toUpper() + word.mid(1), word.left(1).toUpper() + word.mid(1), false},
            {"all capitals", word.toUpper(), word.toUpper(), false},
            {"leading space", " " + word, " " + word, false},
            {"trailing space", word + " ", word + " ", false},
            {"empty", "", "", false},
            {"prefix", word.chopped(1), word.chopped(1), false},
            {"20 characters", twenty, twenty, false},
            {"21st character refused", repeated.left(TGatePassword::MaxLength + 1), twenty, false},
            {"Cyrillic letters", "трампель", "трампель", false},
            // а and е are Cyrillic letters that look like Latin ones.
            {"Latin look-alikes", QString(word).replace(u'a', u'\u0430').replace(u'e', u'\u0435'),
             QString(word).replace(u'a', u'\u0430').replace(u'e', u'\u0435'), false},
        };
        for (Submit path : {Submit::Enter, Submit::Ok})
            for (const auto& r : rows)
                QTest::addRow("%s, %s", path == Submit::Enter ? "Enter" : "Ok", r.name)
                    << int(path) << r.typed << r.inField << r.match;
    }

    void typedTexts()
    {
        QFETCH(int, path);
        QFETCH(QString, typed);
        QFETCH(QString, inField);
        QFETCH(bool, match);
        Type(typed);
        QCOMPARE(Field()->text(), inField);
        QCOMPARE(Field()->displayText(), QString(inField.size(), QLatin1Char('*')));

        BoxDismisser boxes;
        TraceRecorder trace;
        SubmitBy(Submit(path));
        if (match)
            COMPARE_STEPS(trace.Steps(), Submit(path) == Submit::Ok ? AcceptedByOk : Accepted);
        else
            COMPARE_STEPS(trace.Steps(), Refused);
        QCOMPARE(Field()->text(), inField); // never cleared
    }

    void mismatchLeavesTheGateAsItWas()
    {
        Type(QStringLiteral("wrong"));
        QString boxText;
        DismissNextBox(Qt::Key_Return, &boxText);
        TraceRecorder trace;
        PressEnter();
        COMPARE_STEPS(trace.Steps(), Refused);
        QCOMPARE(boxText, QStringLiteral("С Новым годом!!!"));
        QVERIFY(Form2->Window()->isVisible());
        QVERIFY(!Form3->Window()->isVisible());
        QVERIFY(Form1 != nullptr);
        QCOMPARE(Application->ActiveForm(), static_cast<TForm*>(Form2));
        // The window system gives the gate back its activation (offscreen
        // leaves that to us).
        Form2->Window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form2->Window()));
        // Not cleared, not selected, focus and caret where they were.
        QCOMPARE(FocusName(), QStringLiteral("Edit1"));
        QCOMPARE(Field()->text(), QStringLiteral("wrong"));
        QVERIFY(!Field()->hasSelectedText());
        QCOMPARE(Field()->cursorPosition(), 5);
        // The user goes on typing where the caret stands.
        Type(QStringLiteral("er"));
        QCOMPARE(Field()->text(), QStringLiteral("wronger"));
    }

    void tenMismatchesThenTheRightWord()
    {
        Type(QStringLiteral("trampl"));
        QStringList expected = Refused;
        for (int i = 1; i < 10; ++i)
            expected += RefusedAgain;
        {
            BoxDismisser boxes;
            TraceRecorder trace;
            for (int i = 0; i < 10; ++i)
                PressEnter();
            COMPARE_STEPS(trace.Steps(), expected);
            QCOMPARE(boxes.Texts(), QStringList(10, QStringLiteral("С Новым годом!!!")));
        }
        // No count, no delay, no lock-out: the eleventh try gets in.
        QTest::keyClick(Form2->Edit1->Widget(), Qt::Key_A, Qt::ControlModifier);
        Type(ShippedWord());
        TraceRecorder trace;
        PressEnter();
        COMPARE_STEPS(trace.Steps(), Accepted);
    }

    void escDoesNothing()
    {
        Type(QStringLiteral("tramp"));
        TraceRecorder trace;
        for (TWinControl* c : {static_cast<TWinControl*>(Form2->Edit1), static_cast<TWinControl*>(Form2->Button2),
                               static_cast<TWinControl*>(Form2->Button1)}) {
            c->SetFocus();
            QTest::keyClick(c->Widget(), Qt::Key_Escape);
        }
        COMPARE_STEPS(trace.Steps(), QStringList{});
        QVERIFY(Form2->Window()->isVisible());
        QCOMPARE(Field()->text(), QStringLiteral("tramp"));
    }

    // A cue that cannot be opened stops the handler at that step; the user
    // stays at the gate and may try again, with the same result.
    void failingCuesStopTheCheck_data()
    {
        QTest::addColumn<QString>("cue");
        QTest::addColumn<bool>("spoil");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("path");
        QTest::newRow("accept cue missing, Enter") << "s_ys1.rlk" << false << ShippedWord() << int(Submit::Enter);
        QTest::newRow("accept cue missing, Ok") << "s_ys1.rlk" << false << ShippedWord() << int(Submit::Ok);
        QTest::newRow("accept cue no wave audio, Ok") << "s_ys1.rlk" << true << ShippedWord() << int(Submit::Ok);
        QTest::newRow("refuse cue missing, Enter") << "s_ys2.rlk" << false << "wrong" << int(Submit::Enter);
        QTest::newRow("refuse cue missing, Ok") << "s_ys2.rlk" << false << "" << int(Submit::Ok);
        QTest::newRow("refuse cue no wave audio") << "s_ys2.rlk" << true << "wrong" << int(Submit::Enter);
    }

    void failingCuesStopTheCheck()
    {
        QFETCH(QString, cue);
        QFETCH(bool, spoil);
        QFETCH(QString, typed);
        QFETCH(int, path);
        spoil ? cues_->Spoil(cue) : cues_->Remove(cue);
        Type(typed);
        // The exception box stands where the greeting would have been.
        const QStringList failed{"exception " + cue, "dismiss ExceptionBox"};
        for (int attempt = 0; attempt < 2; ++attempt) {
            BoxDismisser boxes;
            TraceRecorder trace;
            SubmitBy(Submit(path));
            COMPARE_STEPS(Entry::WithExceptionsNamed(trace.Steps(), cue), failed);
            QVERIFY(Form2->Window()->isVisible());
            QVERIFY(!Form3->Window()->isVisible());
            QVERIFY(Form1 != nullptr); // the Ok path never reached its fourth step
            QCOMPARE(Field()->text(), typed);
        }
        // With the file back, the same try goes through.
        cues_->Restore();
        BoxDismisser boxes;
        TraceRecorder trace;
        SubmitBy(Submit(path));
        const bool match = typed == ShippedWord();
        COMPARE_STEPS(trace.Steps(), !match ? Refused : Submit(path) == Submit::Ok ? AcceptedByOk : Accepted);
    }

    // Each way out ends the program at once, with no cue and no box.
    void waysOut_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::newRow("Cancel clicked") << "cancel-clicked";
        QTest::newRow("Enter while Cancel has the focus") << "enter-on-cancel";
        QTest::newRow("gate closed") << "gate-closed";
    }

    void waysOut()
    {
        QFETCH(QString, scenario);
        const ChildResult r = RunChild(scenario);
        QCOMPARE(r.exitCode, 0);
        const qsizetype mark = r.steps.indexOf(QStringLiteral("mark cancel"));
        QVERIFY2(mark >= 0, qPrintable(r.stderrText));
        COMPARE_STEPS(r.steps.mid(mark + 1), ExitPath());
    }

    // The application's close request after the hall opened: by the gate's
    // Enter path, running handlers finish, the loop stops and the exit path
    // follows; by its Ok path nothing happens until the hall's own close
    // request, and then the exit path finds the splash screen gone already.
    void applicationCloseAfterTheGate_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("Enter ends in order") << "app-close-after-enter" << Accepted << ExitPath(false, true);
        QTest::newRow("Ok does nothing") << "app-close-after-ok" << AcceptedByOk
                                         << QStringList{"mark hall-close"} + ExitPath(true, true);
    }
    void applicationCloseAfterTheGate()
    {
        QFETCH(QString, scenario);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        ChildResult r = RunChild(scenario);
        QCOMPARE(r.exitCode, 0);
        // (The splash, gone before its first paint, lets the other screens'
        // widgets be made ahead in the idle time: no part of the close.)
        r.steps.removeIf([](const QString& s) { return s.startsWith(QLatin1String("ahead ")); });
        const qsizetype mark = r.steps.indexOf(QStringLiteral("mark app-close"));
        QVERIFY2(mark >= 0, qPrintable(r.stderrText));
        COMPARE_STEPS(r.steps.mid(mark - before.size(), before.size()), before);
        COMPARE_STEPS(r.steps.mid(mark + 1), after);
    }

    void configuredHashLetsOnlyItsWordIn()
    {
        const QString word = QStringLiteral("Ёлка-2000");
        const QString hash = HashOf(word.toUtf8());
        QVERIFY(!hash.isEmpty());
        EndTour();
        QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quib"), QStringLiteral("Quib"))
            .setValue(QLatin1String(TGatePassword::Key), hash);
        StartTour();
        QVERIFY(ToTheGate());

        BoxDismisser boxes;
        TraceRecorder trace;
        for (const QString& other : {ShippedWord(), QStringLiteral("ёлка-2000")}) {
            QTest::keyClick(Form2->Edit1->Widget(), Qt::Key_A, Qt::ControlModifier);
            Type(other);
            PressEnter();
        }
        COMPARE_STEPS(trace.Steps(), Refused + RefusedAgain);
        trace.Clear();
        QTest::keyClick(Form2->Edit1->Widget(), Qt::Key_A, Qt::ControlModifier);
        Type(word);
        PressEnter();
        COMPARE_STEPS(trace.Steps(), Accepted);
    }

    // The configuration a user may have written, as the program starts on it.
    // A value that cannot serve shows the failure box, which stays up for as
    // long as the user reads it, and the program ends with exit code 1.
    void startUpWithConfiguration_data()
    {
        QTest::addColumn<QByteArray>("ini");
        // "file", "folder" (in the file's place), "loop" (a link to itself),
        // "pipe" (a named pipe in the file's place)
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("complaint");
        QTest::addColumn<QString>("remedy");
        const QByteArray shipped = TGatePassword::ShippedHash().toLatin1();
        const QString file = QStringLiteral("file");
        const QString line = QStringLiteral("удалите строку GatePassword");
        const QString whole = QStringLiteral("удалите его");
        QTest::newRow("no file") << QByteArray() << file << 0 << QString() << QString();
        QTest::newRow("no GatePassword line")
            << QByteArray("[General]\nOther=1\n") << file << 0 << QString() << QString();
        QTest::newRow("hash in quotes") << "[General]\nGatePassword=\"" + shipped + "\"\n"
                                        << file << 0 << QString() << QString();
        QTest::newRow("hash without quotes") << "GatePassword=" + shipped + "\n" << file << 0 << QString() << QString();
        QTest::newRow("pass word in plain text") << "[General]\nGatePassword=" + QByteArray(ShippedWordUtf8) + "\n"
                                                 << file << 1 << "открытым текстом" << line;
        QTest::newRow("empty value") << QByteArray("[General]\nGatePassword=\n") << file << 1 << "пуста" << line;
        QTest::newRow("hash cut short") << "[General]\nGatePassword=\"" + shipped.chopped(2) + "\"\n"
                                        << file << 1 << "повреждённый" << line;
        QTest::newRow("another kind of hash")
            << QByteArray("GatePassword=\"$2y$10$QeT9zTl1d7gSxvzqK8CEUeWbGJcl6kXgVb3XvQf0hRZJz5Tq5hD6y\"\n") << file
            << 1 << "неизвестного вида" << line;
        QTest::newRow("too expensive") << "GatePassword=" + QByteArray(shipped).replace("m=19456", "m=4194304") + "\n"
                                       << file << 1 << "слишком дорогой" << line;
        QTest::newRow("a folder where the file belongs")
            << QByteArray() << QStringLiteral("folder") << 1 << "не удаётся прочитать" << whole;
        QTest::newRow("unreadable file") << QByteArray() << QStringLiteral("loop") << 1 << "не удаётся прочитать"
                                         << whole;
        // Refused before it is opened: reading it would wait for a writer
        // for ever (RunChild's bound then stops the child and says so).
        QTest::newRow("a named pipe where the file belongs")
            << QByteArray() << QStringLiteral("pipe") << 1 << "не обычный файл, а именованный канал"
            << QStringLiteral("Удалите его");
        QByteArray junk;
        for (int i = 0; i < 4096; ++i)
            junk += char((i * 7919 + 13) % 256);
        QTest::newRow("binary junk") << junk << file << 1 << "" << whole;
        QTest::newRow("binary junk as the value")
            << "GatePassword=" + junk.left(200).replace('\n', 'x').replace('\r', 'x') + "\n"
            << file << 1 << "" << line;
        QTest::newRow("a very long value") << "GatePassword=" + shipped + QByteArray(1 << 20, 'A') + "\n"
                                           << file << 1 << "повреждённый" << line;
    }

    void startUpWithConfiguration()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, kind);
        QFETCH(int, exitCode);
        QFETCH(QString, complaint);
        QFETCH(QString, remedy);
        QTemporaryDir home;
        const QString path = home.path() + QStringLiteral("/Quib/Quib.ini");
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
        else if (kind == QLatin1String("loop"))
            QVERIFY(QDir().mkpath(home.path() + QStringLiteral("/Quib")) && QFile::link(path, path));
        else if (kind == QLatin1String("pipe"))
            QVERIFY(QDir().mkpath(home.path() + QStringLiteral("/Quib"))
                    && ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        else if (!ini.isNull())
            WriteIni(home.path(), ini);
        const ChildResult r = RunChild(QStringLiteral("start-up"), {"XDG_CONFIG_HOME=" + home.path()});
        // Never a crash: the failure box held past the splash time, then the
        // exit path and exit code 1.
        QVERIFY2(r.exitCode == exitCode,
                 qPrintable(QStringLiteral("exit %1\n%2\n%3").arg(r.exitCode).arg(r.steps.join(u'\n'), r.stderrText)));
        if (exitCode == 0) {
            QVERIFY(r.steps.contains(QStringLiteral("mark started")));
            return;
        }
        // The failure box names the exception and says what is wrong, where,
        // and how to put it right; no screen was ever shown.
        const QStringList failures = r.steps.filter(QRegularExpression(QStringLiteral("^startup-failure ")));
        QCOMPARE(failures.size(), 1);
        const QString& text = failures.first();
        QVERIFY2(text.contains(QLatin1String("Exception EGatePasswordError in module")), qPrintable(text));
        QVERIFY2(text.contains(complaint), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("«%1»").arg(path)), qPrintable(text));
        QVERIFY2(text.contains(remedy), qPrintable(text));
        // It never repeats the value, which may be somebody's pass word.
        QVERIFY(!text.contains(ShippedWord()));
        QVERIFY(r.steps.filter(QRegularExpression(QStringLiteral("^show "))).isEmpty());
        COMPARE_STEPS(r.steps.mid(r.steps.indexOf(failures.first()) + 1),
                      (QStringList{"mark held", "destroy Form1", "exit 1"}));
    }

private:
    std::unique_ptr<CueFolder> cues_;
};

QUIB_TEST_MAIN(GateTest)
#include "tst_gate.moc"
