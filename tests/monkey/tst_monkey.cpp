// A monkey run: seeded random walks of user events over the whole tour, each
// in a child process started as the program starts (splash first, the real
// run loop, the real cues on a null sink). Events are clicks on whatever
// control is visible, keys to the focused window, menu choices, activating
// another screen, close requests, the taskbar's Close, log-off, waiting, and
// whatever a modal box takes. After every event the walk checks what must
// always hold:
//   - the program is alive, or it ended with code 0 right after an event
//     that ends it (Cancel, Exit, a close request on Form1 to Form9, the
//     taskbar's Close while the splash screen lives, log-off), and never
//     after any other;
//   - at most one viewer is visible, and while one is, the picture menu is not;
//   - the splash, the gate and the hall are never shown again once left;
//   - some screen is visible, and the active screen is one of them;
//   - every control of a visible screen is where its layout puts it;
//   - no exception box appears unless a cue file was taken away.
// QUIB_MONKEY_EVENTS sets the number of events (default 3000, make fuzz runs
// 100000), QUIB_MONKEY_SEED the first seed; a failing walk names its seed.

#include "support/Support.h"

#include "screens/Unit1.h"
#include "screens/Unit2.h"
#include "screens/Unit4.h"
#include "support/ShippedWord.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

const QStringList Viewers{"Form6", "Form7", "Form8", "Form9", "Form10", "Form11"};
// The screens a user leaves for good: splash, gate, hall.
const QStringList OneWay{"Form1", "Form2", "Form3"};
// The screens whose close request ends the program: the splash as the main
// screen (in order), the others at once.
const QStringList ClosingEnds{"Form1", "Form2", "Form3", "Form4", "Form5", "Form6", "Form7", "Form8", "Form9"};
// Walks are kept short enough that every run crosses the entry sequence
// many times; a walk ends sooner when an event ends the program.
constexpr int MaxEventsPerWalk = 600;
// How often an event that ends the program is chosen, when one is on offer.
constexpr double EndingShare = 0.003;

int EnvInt(const char* name, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok ? v : fallback;
}

struct Action {
    QString text;
    bool ends = false; // the program must end at this event
    double weight = 1;
    std::function<void()> run;
};

QPoint CentreOf(const QWidget* w)
{
    return w->rect().center();
}

// A press and release where a user's pointer would be: through the window,
// so the click lands on whatever lies on top there, and a window behind a
// modal box gets nothing.
void ClickAt(QWidget* window, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    if (QWindow* handle = window->windowHandle())
        QTest::mouseClick(handle, button, Qt::NoModifier, pos);
}

void KeyTo(QWindow* window, Qt::Key key, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    if (window)
        QTest::sendKeyEvent(QTest::Click, window, key, text, mods);
}

class Walk : public QObject {
public:
    // `cueFolder` becomes the working folder, where the players look first;
    // it holds the cues but `missingCue`.
    Walk(quint32 seed, int budget, const QString& cueFolder, QString missingCue)
        : random_(seed)
        , budget_(budget)
        , missingCue_(std::move(missingCue))
    {
        QDir::setCurrent(cueFolder);

        TraceToStdout([this](const QString& step, const QString&) {
            if (step == QLatin1String("exception"))
                ++exceptions_;
        });
    }

    int Run()
    {
        StartTour();
        for (TForm* f : Application->Forms())
            for (TComponent* c : f->Components())
                if (auto* control = dynamic_cast<TControl*>(c))
                    layout_[control] = control->BoundsRect();
        Schedule(0);
        return Application->Run();
    }

private:
    // ------------------------------------------------------------- driving

    void Schedule(int ms)
    {
        QTimer::singleShot(ms, this, [this] { Step(); });
    }

    // Each step schedules its successor before acting, since the act may
    // open a modal box whose own loop must go on taking events.
    void Step()
    {
        if (ending_)
            return;
        QWidget* box = QApplication::activeModalWidget();
        const bool atTop = depth_ == 0 && QThread::currentThread()->loopLevel() == 1;
        if (!box && !atTop) {
            Schedule(5); // inside another event's handling: wait for it
            return;
        }
        if (!box && events_ >= budget_) {
            Trace::Step(QStringLiteral("walk"), QStringLiteral("complete %1").arg(events_));
            ending_ = true;
            QApplication::exit(0);
            return;
        }

        std::vector<Action> actions = box ? BoxActions(box) : ScreenActions();
        const Action& a = Choose(actions);
        ++events_;
        Trace::Step(QStringLiteral("event"),
                    QStringLiteral("%1 %2%3").arg(events_).arg(a.text, a.ends ? QStringLiteral(" (ends)") : QString()));
        if (a.ends) {
            // Nothing more is done; the program has five seconds to end.
            ending_ = true;
            QTimer::singleShot(5000, this,
                               [text = a.text] { Violation(text + QStringLiteral(" did not end the program")); });
        } else {
            Schedule(nextDelay_);
        }
        nextDelay_ = int(random_.bounded(4));
        ++depth_;
        a.run();
        --depth_;
        if (!ending_ && depth_ == 0 && QThread::currentThread()->loopLevel() == 1 && !QApplication::activeModalWidget())
            CheckInvariants();
    }

    const Action& Choose(const std::vector<Action>& actions)
    {
        std::vector<const Action*> ending, other;
        for (const Action& a : actions)
            (a.ends ? ending : other).push_back(&a);
        const bool end = !ending.empty() && (other.empty() || random_.generateDouble() < EndingShare);
        const std::vector<const Action*>& pool = end ? ending : other;
        double total = 0;
        for (const Action* a : pool)
            total += a->weight;
        double pick = random_.generateDouble() * total;
        for (const Action* a : pool) {
            pick -= a->weight;
            if (pick < 0)
                return *a;
        }
        return *pool.back();
    }

    // -------------------------------------------------------- the events

    std::vector<Action> BoxActions(QWidget* box)
    {
        std::vector<Action> out;
        QPointer<QWidget> b(box);
        QWindow* window = box->windowHandle();
        struct BoxKey {
            Qt::Key key;
            const char* name;
            const char* text;
        };
        static const BoxKey keys[] = {{Qt::Key_Return, "Enter", "\r"},
                                      {Qt::Key_Space, "Space", " "},
                                      {Qt::Key_Escape, "Esc", ""},
                                      {Qt::Key_Tab, "Tab", ""},
                                      {Qt::Key_A, "a", "a"}};
        for (const BoxKey& k : keys)
            out.push_back(
                {QStringLiteral("box key %1").arg(QLatin1String(k.name)), false, 1, [w = QPointer<QWindow>(window), k] {
                     if (w)
                         KeyTo(w, k.key, QString::fromLatin1(k.text));
                 }});
        if (auto* mb = qobject_cast<QMessageBox*>(box))
            if (QAbstractButton* ok = mb->button(QMessageBox::Ok))
                out.push_back({QStringLiteral("box click OK"), false, 1, [b, ok = QPointer<QAbstractButton>(ok)] {
                                   if (b && ok)
                                       ClickAt(b, ok->mapTo(b, CentreOf(ok)));
                               }});
        out.push_back({QStringLiteral("box close"), false, 0.5, [b] {
                           if (b)
                               b->close();
                       }});
        // A click on a screen behind the box reaches nothing.
        for (TForm* f : VisibleForms())
            for (TWinControl* c : ClickableControls(f))
                out.push_back({QStringLiteral("click %1.%2 behind the box").arg(f->Name(), c->Name()), false, 0.3,
                               Clicker(f, c)});
        out.push_back(Wait());
        return out;
    }

    std::vector<Action> ScreenActions()
    {
        std::vector<Action> out;
        const std::vector<TForm*> visible = VisibleForms();
        for (TForm* f : visible) {
            for (TWinControl* c : ClickableControls(f)) {
                const bool ends = f->Name() == QLatin1String("Form2") && c->Name() == QLatin1String("Button1");
                out.push_back({QStringLiteral("click %1.%2").arg(f->Name(), c->Name()), ends, 1, Clicker(f, c)});
            }
            out.push_back(ClickAnywhere(f));
            out.push_back(DragAnywhere(f));
            if (f != Application->ActiveForm())
                out.push_back(
                    {QStringLiteral("activate %1").arg(f->Name()), false, 0.5, [w = QPointer<QWidget>(f->Window())] {
                         if (w)
                             w->activateWindow();
                     }});
            const bool closeEnds = ClosingEnds.contains(f->Name());
            out.push_back(
                {QStringLiteral("close %1").arg(f->Name()), closeEnds, 0.5, [w = QPointer<QWidget>(f->Window())] {
                     if (w)
                         w->close();
                 }});
        }
        for (Action& key : KeyActions())
            out.push_back(std::move(key));
        if (Form2 && Form2->Window()->isVisible())
            out.push_back({QStringLiteral("type the pass word"), false, 2, [] {
                               QWindow* w = Form2->Window()->windowHandle();
                               KeyTo(w, Qt::Key_A, QStringLiteral("a"), Qt::ControlModifier);
                               for (QChar ch : ShippedWord())
                                   KeyTo(w, Qt::Key(Qt::Key_A + (ch.unicode() - 'a')), QString(ch));
                           }});
        if (Form4 && Form4->Window()->isVisible()) {
            for (TComponent* c : AllComponents(Form4)) {
                auto* item = dynamic_cast<TMenuItem*>(c);
                if (!item || !item->Items().empty())
                    continue;
                out.push_back({QStringLiteral("menu %1").arg(item->Name()), item->Name() == QLatin1String("N5"), 0.5,
                               [item] { item->Click(); }});
            }
        }
        const bool mainScreenLives = Application->MainForm() != nullptr;
        out.push_back({QStringLiteral("taskbar Close"), mainScreenLives, 0.2, [] { Application->Close(); }});
        out.push_back({QStringLiteral("log-off"), true, 0.1, [] { std::raise(SIGTERM); }});
        Action wait = Wait();
        if (Form1 && Form1->Window()->isVisible())
            wait.weight = 6; // the splash offers little else until its tick
        out.push_back(wait);
        return out;
    }

    std::vector<Action> KeyActions()
    {
        std::vector<Action> out;
        QWindow* window = QGuiApplication::focusWindow();
        if (!window)
            return out;
        QWidget* focus = QApplication::focusWidget();
        // Enter or Space on the gate's Cancel ends the program.
        const bool onCancel = Form2 && focus && focus == Form2->Button1->Widget();
        struct Key {
            Qt::Key key;
            const char* name;
            QString text;
            Qt::KeyboardModifiers mods = Qt::NoModifier;
            bool presses = false; // clicks a focused button
        };
        const std::vector<Key> keys{
            {Qt::Key_Return, "Enter", QStringLiteral("\r"), Qt::NoModifier, true},
            {Qt::Key_Return, "Shift+Enter", QStringLiteral("\r"), Qt::ShiftModifier, true},
            {Qt::Key_Enter, "keypad Enter", QStringLiteral("\r"), Qt::KeypadModifier, true},
            {Qt::Key_Space, "Space", QStringLiteral(" "), Qt::NoModifier, true},
            {Qt::Key_Escape, "Esc", {}},
            {Qt::Key_Tab, "Tab", {}},
            {Qt::Key_Backtab, "Shift+Tab", {}, Qt::ShiftModifier},
            {Qt::Key_Backspace, "Backspace", {}},
            {Qt::Key_Down, "Down", {}},
            {Qt::Key_PageDown, "PageDown", {}},
            {Qt::Key_End, "End", {}},
            {Qt::Key_A, "Ctrl+A", {}, Qt::ControlModifier},
            {Qt::Key_T, "t", QStringLiteral("t")},
            {Qt::Key_unknown, "Cyrillic ж", QStringLiteral("ж")},
        };
        for (const Key& k : keys) {
            out.push_back({QStringLiteral("key %1").arg(QString::fromUtf8(k.name)), onCancel && k.presses, 0.4,
                           [w = QPointer<QWindow>(window), k] {
                               if (w)
                                   KeyTo(w, k.key, k.text, k.mods);
                           }});
        }
        return out;
    }

    std::function<void()> Clicker(TForm* form, TWinControl* control)
    {
        return [this, w = QPointer<QWidget>(form->Window()), c = QPointer<QWidget>(control->Widget())] {
            if (!w || !c)
                return;
            // Anywhere on the control, not only its centre.
            const QPoint p(int(random_.bounded(std::max(1, c->width()))),
                           int(random_.bounded(std::max(1, c->height()))));
            ClickAt(w, c->mapTo(w, p));
        };
    }

    // A click on any point of the screen's client area (labels, pictures,
    // scroll bars, bare surface), the menu bar excepted: its lists are
    // chosen from as menu events. It ends the program where it lands on the
    // gate's Cancel.
    Action ClickAnywhere(TForm* form)
    {
        QPointer<QWidget> w(form->Window());
        const QPoint p = AnyPointOf(form);
        return {QStringLiteral("click on %1 at %2,%3").arg(form->Name()).arg(p.x()).arg(p.y()), LandsOnCancel(w, p), 1,
                [w, p] {
                    if (w)
                        ClickAt(w, p);
                }};
    }

    // Press, move, release: the splash picture drags; elsewhere a press
    // that slides off a button does not click it.
    Action DragAnywhere(TForm* form)
    {
        QPointer<QWidget> w(form->Window());
        const QPoint from = AnyPointOf(form), via = AnyPointOf(form), to = AnyPointOf(form);
        return {QStringLiteral("drag on %1 from %2,%3 to %4,%5")
                    .arg(form->Name())
                    .arg(from.x())
                    .arg(from.y())
                    .arg(to.x())
                    .arg(to.y()),
                LandsOnCancel(w, from) && LandsOnCancel(w, to), 0.3, [w, from, via, to] {
                    if (w && w->windowHandle())
                        QTest::mousePress(w->windowHandle(), Qt::LeftButton, Qt::NoModifier, from);
                    if (w && w->windowHandle())
                        QTest::mouseMove(w->windowHandle(), via);
                    if (w && w->windowHandle())
                        QTest::mouseRelease(w->windowHandle(), Qt::LeftButton, Qt::NoModifier, to);
                }};
    }

    // A point of the screen's client area, in window coordinates.
    QPoint AnyPointOf(TForm* form)
    {
        QWidget* client = ClientArea(form);
        const QPoint p(int(random_.bounded(std::max(1, client->width()))),
                       int(random_.bounded(std::max(1, client->height()))));
        return client->mapTo(form->Window(), p);
    }

    static bool LandsOnCancel(QWidget* window, QPoint p)
    {
        if (!Form2 || !window || window != Form2->Window())
            return false;
        QWidget* hit = window->childAt(p);
        QWidget* cancel = Form2->Button1->Widget();
        return hit && (hit == cancel || cancel->isAncestorOf(hit));
    }

    Action Wait()
    {
        const int ms = 20 + int(random_.bounded(400));
        return {QStringLiteral("wait %1 ms").arg(ms), false, 0.5, [this, ms] { nextDelay_ = ms; }};
    }

    static QWidget* ClientArea(TForm* form)
    {
        return form->ScrollArea() ? static_cast<QWidget*>(form->ScrollArea()) : form->ClientWidget();
    }

    // Every component a screen owns, and what those own in turn (menu items).
    static std::vector<TComponent*> AllComponents(TComponent* owner)
    {
        std::vector<TComponent*> out;
        for (TComponent* c : owner->Components()) {
            out.push_back(c);
            for (TComponent* inner : AllComponents(c))
                out.push_back(inner);
        }
        return out;
    }

    static std::vector<TForm*> VisibleForms()
    {
        std::vector<TForm*> out;
        for (TForm* f : Application->Forms())
            if (f->Window()->isVisible())
                out.push_back(f);
        return out;
    }

    // The windowed controls a user can see on the screen: hidden players
    // and closed panels (with what they hold) are not there to click.
    static std::vector<TWinControl*> ClickableControls(TForm* form)
    {
        std::vector<TWinControl*> out;
        for (TComponent* c : form->Components()) {
            auto* w = dynamic_cast<TWinControl*>(c);
            if (w && w->Widget() && w->Widget()->isVisible())
                out.push_back(w);
        }
        return out;
    }

    // -------------------------------------------------------- invariants

    [[noreturn]] static void Violation(const QString& what)
    {
        Trace::Step(QStringLiteral("violation"), what);
        std::fflush(stdout);
        std::_Exit(3);
    }

    void CheckInvariants()
    {
        const std::vector<TForm*> visible = VisibleForms();
        auto isVisible = [](const QString& name) {
            const TForm* f = Application->FindForm(name);
            return f && f->Window()->isVisible();
        };

        QStringList viewers;
        for (const QString& v : Viewers)
            if (isVisible(v))
                viewers << v;
        if (viewers.size() > 1)
            Violation(QStringLiteral("two viewers at once: ") + viewers.join(QLatin1Char(' ')));
        if (!viewers.isEmpty() && isVisible(QStringLiteral("Form5")))
            Violation(QStringLiteral("the picture menu is visible beside ") + viewers.first());

        for (const QString& name : OneWay) {
            const bool now = isVisible(name);
            if (now && left_.contains(name))
                Violation(name + QStringLiteral(" shown again after it was left"));
            if (!now && seen_.contains(name))
                left_.insert(name);
            if (now)
                seen_.insert(name);
        }

        if (visible.empty())
            Violation(QStringLiteral("no screen is visible"));
        TForm* active = Application->ActiveForm();
        if (!active || !active->Window()->isVisible())
            Violation(QStringLiteral("the active screen %1 is not a visible one")
                          .arg(active ? active->Name() : QStringLiteral("(none)")));

        for (TForm* f : visible) {
            if (f->Window()->pos() != QPoint(f->Left(), f->Top()))
                Violation(
                    QStringLiteral("%1 moved to %2,%3").arg(f->Name()).arg(f->Window()->x()).arg(f->Window()->y()));
            for (TComponent* c : f->Components()) {
                auto* control = dynamic_cast<TControl*>(c);
                if (!control)
                    continue;
                if (control->BoundsRect() != layout_[control])
                    Violation(QStringLiteral("%1.%2 has new bounds").arg(f->Name(), control->Name()));
                auto* win = dynamic_cast<TWinControl*>(control);
                if (!win || !win->Widget())
                    continue;
                if (win->Widget()->geometry() != win->BoundsRect()
                    || win->Widget()->parentWidget() != win->Parent()->ClientWidget()) {
                    const QRect g = win->Widget()->geometry();
                    Violation(QStringLiteral("%1.%2 is at %3,%4 %5x%6, not where its layout puts it")
                                  .arg(f->Name(), win->Name())
                                  .arg(g.x())
                                  .arg(g.y())
                                  .arg(g.width())
                                  .arg(g.height()));
                }
            }
        }

        if (exceptions_ > 0 && missingCue_.isEmpty())
            Violation(QStringLiteral("an exception box with every cue in place"));
    }

    QRandomGenerator random_;
    int budget_;
    QString missingCue_;
    int events_ = 0;
    int depth_ = 0;
    int nextDelay_ = 0;
    int exceptions_ = 0;
    bool ending_ = false;
    QSet<QString> seen_, left_;
    std::map<const TControl*, QRect> layout_;
};

} // namespace

class MonkeyTest : public QObject {
    Q_OBJECT
public:
    MonkeyTest()
    {
        RegisterScenario(QStringLiteral("walk"), [] {
            Walk walk(quint32(EnvInt("QUIB_MONKEY_SEED", 1)), EnvInt("QUIB_MONKEY_WALK_EVENTS", 100),
                      qEnvironmentVariable("QUIB_MONKEY_CUES"), qEnvironmentVariable("QUIB_MONKEY_MISSING"));
            return walk.Run();
        });
    }

private slots:
    void randomWalksKeepEveryInvariant()
    {
        const int total = EnvInt("QUIB_MONKEY_EVENTS", 3000);
        const int firstSeed = EnvInt("QUIB_MONKEY_SEED", 1);
        int done = 0, walks = 0, completed = 0;
        QMap<QString, int> endings, shown;
        for (int seed = firstSeed; done < total; ++seed, ++walks) {
            const int budget = std::min(MaxEventsPerWalk, total - done);
            // One walk in four has a cue missing, so exception boxes come up
            // in the middle of screen changes.
            QRandomGenerator pick(quint32(seed) * 2654435761u);
            const QString missing = pick.bounded(4) == 0 ? CueFiles()[int(pick.bounded(4))] : QString();
            // The walk ends its process as the program does, at once: the
            // folder is made and removed here.
            QStringList present = CueFiles();
            present.removeAll(missing);
            const CueFolder cues(present);
            const ChildResult r = RunChild(QStringLiteral("walk"),
                                           {QStringLiteral("QUIB_MONKEY_SEED=%1").arg(seed),
                                            QStringLiteral("QUIB_MONKEY_WALK_EVENTS=%1").arg(budget),
                                            QStringLiteral("QUIB_MONKEY_CUES=") + cues.Path(),
                                            QStringLiteral("QUIB_MONKEY_MISSING=") + missing},
                                           120000 + budget * 1000);
            QStringList events;
            for (const QString& s : r.steps)
                if (s.startsWith(QLatin1String("event ")))
                    events << s;
            const QString where =
                QStringLiteral("walk with seed %1 (cue missing: %2), after %3 events; last steps:\n  %4\n%5")
                    .arg(seed)
                    .arg(missing.isEmpty() ? QStringLiteral("none") : missing)
                    .arg(events.size())
                    .arg(r.steps.mid(std::max<qsizetype>(0, r.steps.size() - 40)).join(QStringLiteral("\n  ")))
                    .arg(r.stderrText.split(QLatin1Char('\n'))
                             .filter(QRegularExpression(QStringLiteral("^(?!This plugin does not support)")))
                             .join(QLatin1Char('\n'))
                             .right(6000));
            QString failure;
            const QStringList violations = r.steps.filter(QRegularExpression(QStringLiteral("^violation ")));
            // A box that the last event opened is dismissed after the budget.
            const bool complete = !r.steps.filter(QRegularExpression(QStringLiteral("^walk complete "))).isEmpty();
            if (!violations.isEmpty())
                failure = violations.first();
            else if (r.exitCode != 0)
                failure = QStringLiteral("exit code %1").arg(r.exitCode);
            else if (!r.steps.contains(QStringLiteral("exit 0")))
                failure = QStringLiteral("no exit path");
            else if (!complete && (events.isEmpty() || !events.last().endsWith(QLatin1String(" (ends)"))))
                failure = QStringLiteral("the program ended by itself"); // only an event that ends it may
            if (!failure.isEmpty()) {
                qWarning().noquote() << where;
                QFAIL(qPrintable(failure + QStringLiteral(" in the walk with seed %1").arg(seed)));
            }
            if (complete)
                ++completed;
            else
                endings[events.last()
                            .section(QLatin1Char(' '), 2)
                            .chopped(7)
                            .section(QLatin1String(" at "), 0, 0)
                            .section(QLatin1String(" from "), 0, 0)]++;
            for (const QString& s : r.steps)
                if (s.startsWith(QLatin1String("show Form")) || s.startsWith(QLatin1String("box "))
                    || s.startsWith(QLatin1String("exception ")))
                    ++shown[s.section(QLatin1Char(' '), 0, s.startsWith(QLatin1String("show")) ? 1 : 0)];
            done += std::max<qsizetype>(1, events.size());
        }
        QStringList ends;
        for (auto it = endings.cbegin(); it != endings.cend(); ++it)
            ends << QStringLiteral("%1 x%2").arg(it.key()).arg(it.value());
        QStringList seen;
        for (auto it = shown.cbegin(); it != shown.cend(); ++it)
            seen << QStringLiteral("%1 x%2").arg(it.key()).arg(it.value());
        qInfo("%d events in %d walks: %d ran their course, the others ended by %s", done, walks, completed,
              qPrintable(ends.join(QStringLiteral(", "))));
        qInfo("on the way: %s", qPrintable(seen.join(QStringLiteral(", "))));
    }
};

QUIB_TEST_MAIN(MonkeyTest)
#include "tst_monkey.moc"
