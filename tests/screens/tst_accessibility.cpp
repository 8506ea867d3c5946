// A screen reader can walk the tour: the program's windows are its screens
// and boxes, every screen is a frame or a dialog named by its caption, every control that takes the focus is announced by
// a name, labels and pictures (which have no widget) are there as static
// text and images, the gate's field is labelled by its prompt, the typed
// pass word never leaves the field, and the focus never rests on a control
// that is not showing.

#include "support/Support.h"
#include "support/TextPanels.h"

#include "screens/Unit1.h"
#include "screens/Unit10.h"
#include "screens/Unit11.h"
#include "screens/Unit12.h"
#include "screens/Unit2.h"
#include "screens/Unit4.h"
#include "screens/Unit5.h"
#include "screens/Unit6.h"
#include "shell/Accessibility.h"
#include "shell/ApplicationWindow.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Every text-change report that reaches the platform's place, recorded
// behind the program's own filter.
struct TextReport {
    QAccessible::Event type;
    QObject* object;
    QString inserted;
    QString removed;
};
QList<TextReport> reports;

void RecordReport(QAccessibleEvent* event)
{
    switch (event->type()) {
    case QAccessible::TextInserted:
        reports.append(
            {event->type(), event->object(), static_cast<QAccessibleTextInsertEvent*>(event)->textInserted(), {}});
        break;
    case QAccessible::TextRemoved:
        reports.append(
            {event->type(), event->object(), {}, static_cast<QAccessibleTextRemoveEvent*>(event)->textRemoved()});
        break;
    case QAccessible::TextUpdated: {
        auto* e = static_cast<QAccessibleTextUpdateEvent*>(event);
        reports.append({event->type(), event->object(), e->textInserted(), e->textRemoved()});
        break;
    }
    default: break;
    }
}

// The object of every report that reaches the platform's place.
QList<QObject*> reported;
void RecordObject(QAccessibleEvent* event)
{
    reported.append(event->object());
}

QAccessibleInterface* Iface(QObject* o)
{
    return QAccessible::queryAccessibleInterface(o);
}
QAccessibleInterface* Iface(TWinControl* c)
{
    return Iface(c->Widget());
}
QAccessibleInterface* Iface(TGraphicControl* c)
{
    return Iface(c->AccessibleObject());
}

QLineEdit* GateField()
{
    return qobject_cast<QLineEdit*>(Form2->Edit1->Widget());
}

// Nothing but mask characters.
bool OnlyMask(const QString& s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c == QLatin1Char('*'); });
}

// The child's parent knows it as its child, at the index it gives.
bool WellParented(QAccessibleInterface* child)
{
    QAccessibleInterface* parent = child->parent();
    if (!parent)
        return false;
    const int index = parent->indexOfChild(child);
    return index >= 0 && parent->child(index) == child;
}

// A stand-in for Qt's accessibility bridge while a screen reader listens,
// which needs a session's accessibility bus and cannot run here: it holds
// back every key from the window system, asks the screen reader, and sends
// the key again once the screen reader has let it pass (Answer), copied as
// the bridge copies it.
class KeysSentAgain : public QObject {
public:
    void Answer()
    {
        for (auto& [target, key] : held)
            if (target)
                QCoreApplication::postEvent(target, key.release());
        held.clear();
        QCoreApplication::processEvents();
    }

protected:
    bool eventFilter(QObject* target, QEvent* event) override
    {
        if (!event->spontaneous() || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        held.emplace_back(target, std::make_unique<QKeyEvent>(key->type(), key->key(), key->modifiers(),
                                                              key->nativeScanCode(), key->nativeVirtualKey(),
                                                              key->nativeModifiers(), key->text(),
                                                              key->isAutoRepeat(), key->count()));
        return true;
    }

private:
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QKeyEvent>>> held;
};

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    void init() { StartTour(); }
    void cleanup()
    {
        // The program's filter alone again, in front of the platform.
        QAccessible::installUpdateHandler(nullptr);
        InstallAccessibility();
        EndTour();
    }

    void everyFocusableControlHasASpokenName()
    {
        QStringList unnamed;
        int checked = 0;
        std::function<void(const TWinControl*)> walk = [&](const TWinControl* parent) {
            for (TControl* c : parent->Controls()) {
                auto* w = dynamic_cast<TWinControl*>(c);
                if (!w)
                    continue;
                if (w->Widget() && w->TabStop()) {
                    ++checked;
                    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w->Widget());
                    if (!a || a->text(QAccessible::Name).trimmed().isEmpty())
                        unnamed << w->Form()->Name() + QLatin1Char('.') + w->Name();
                }
                walk(w);
            }
        };
        for (TForm* f : Application->Forms())
            walk(f);
        QVERIFY(checked >= 38); // every field, memo and button of the thirteen screens
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
    }

    void thumbnailsAreNamedAfterTheirPictures()
    {
        QStringList names;
        for (TBitBtn* b :
             {Form5->BitBtn1, Form5->BitBtn2, Form5->BitBtn3, Form5->BitBtn4, Form5->BitBtn5, Form5->BitBtn6}) {
            const QString name = QAccessible::queryAccessibleInterface(b->Widget())->text(QAccessible::Name);
            QVERIFY2(name.startsWith(QStringLiteral("Картинка: ")), qPrintable(name));
            names << name;
        }
        names.removeDuplicates();
        QCOMPARE(names.size(), 6);
    }

    // A screen is a frame or a dialog named by its caption; a screen without
    // a frame, whose caption (the designer's "Form1") is never seen, by what
    // it is or shows.
    void screensAreFramesOrDialogsNamedAsTheyAreSeen()
    {
        for (TForm* f : Application->Forms()) {
            QAccessibleInterface* a = Iface(f->Window());
            QVERIFY(a);
            QCOMPARE(a->role(), f->BorderStyle() == bsDialog ? QAccessible::Dialog : QAccessible::Window);
            const QString name = a->text(QAccessible::Name);
            if (f->BorderStyle() == bsNone)
                QVERIFY2(!name.isEmpty() && name != f->Caption(), qPrintable(f->Name() + QLatin1String(": ") + name));
            else
                QCOMPARE(name, f->Caption());
        }
        const QList<QPair<TForm*, QString>> named{
            {Form1, QStringLiteral("Заставка Quib")},
            {Form2, QStringLiteral("Проходная...")},
            {Form6, QStringLiteral("Унитаз в кафельной кабинке")},
            {Form10, QStringLiteral("Form10")}, // its caption is on its title bar
            {Form11, QStringLiteral("Скелеты на носу затонувшего корабля")},
        };
        for (const auto& [form, name] : named)
            QCOMPARE(Iface(form->Window())->text(QAccessible::Name), name);
        // The window system still knows the splash by its caption.
        QCOMPARE(Form1->Window()->windowTitle(), QStringLiteral("Form1"));
    }

    void labelsAndPicturesAreChildrenOfTheirScreen_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        const int label = QAccessible::StaticText;
        const int image = QAccessible::Graphic;
        QTest::newRow("splash") << "Form1"
                                << "Image1" << image << "Quib";
        QTest::newRow("gate prompt") << "Form2"
                                     << "Label1" << label << "Введи секретный пароль...";
        QTest::newRow("gallery label") << "Form4"
                                       << "Label1" << label << "Развлекись как следует!";
        QTest::newRow("toilet") << "Form6"
                                << "Image1" << image << "Унитаз в кафельной кабинке";
        QTest::newRow("collage") << "Form7"
                                 << "Image1" << image << "Фотоколлаж с надписью «Вот так мы отдыхали!»";
        QTest::newRow("grim Santa") << "Form8"
                                    << "Image1" << image << "Суровый Дед Мороз";
        QTest::newRow("Santa at the tree") << "Form9"
                                           << "Image1" << image << "Дед Мороз у ёлки";
        QTest::newRow("road signs") << "Form10"
                                    << "Image1" << image << "Дорожные знаки";
        QTest::newRow("skeletons") << "Form11"
                                   << "Image1" << image << "Скелеты на носу затонувшего корабля";
        QTest::newRow("about picture") << "Form12"
                                       << "Image1" << image << "Весёлое и хмурое лицо";
        QTest::newRow("about label") << "Form12"
                                     << "Label1" << label << "Murkel inc.";
    }
    void labelsAndPicturesAreChildrenOfTheirScreen()
    {
        QFETCH(QString, form);
        QFETCH(QString, control);
        QFETCH(int, role);
        QFETCH(QString, name);
        TForm* f = Application->FindForm(form);
        auto* g = FindControl<TGraphicControl>(f, control);
        QVERIFY(g);
        QAccessibleInterface* a = Iface(g);
        QVERIFY(a);
        QCOMPARE(int(a->role()), role);
        QCOMPARE(a->text(QAccessible::Name), name);
        QVERIFY(WellParented(a));
        // Under the screen, in its client area.
        QAccessibleInterface* up = a->parent();
        QCOMPARE(up->object(), f->ClientWidget());
        while (up && up->object() != f->Window())
            up = up->parent();
        QVERIFY(up);
        if (role == QAccessible::Graphic)
            QCOMPARE(a->imageInterface()->imageDescription(), name);
        f->Show();
        QVERIFY(!a->state().invisible);
        f->Hide();
        QVERIFY(a->state().invisible);
    }

    void gateFieldIsLabelledByThePromptAndDescribedByTheHint()
    {
        QAccessibleInterface* field = Iface(Form2->Edit1);
        QAccessibleInterface* prompt = Iface(Form2->Label1);
        QCOMPARE(field->role(), QAccessible::EditableText);
        QVERIFY(field->state().passwordEdit);
        QCOMPARE(field->text(QAccessible::Name), QStringLiteral("Введи секретный пароль..."));
        QCOMPARE(field->text(QAccessible::Description), QStringLiteral("И не смотри на меня так!"));
        const auto labelledBy = field->relations(QAccessible::Label);
        QCOMPARE(labelledBy.size(), 1);
        QCOMPARE(labelledBy.first().first, prompt);
        const auto labelFor = prompt->relations(QAccessible::Labelled);
        QCOMPARE(labelFor.size(), 1);
        QCOMPARE(labelFor.first().first, field);
        // The tool tip still says the hint, as it always has.
        QCOMPARE(Form2->Edit1->Widget()->toolTip(), QStringLiteral("И не смотри на меня так! "));
    }

    // Qt's line control reports each insertion and removal with the very
    // characters, in any echo mode; the program's filter stands between it
    // and the platform's bridge. Without a screen reader (as here, on the
    // offscreen platform) Qt reports nothing, so the reports a listening
    // one would cause are handed to the filter as Qt hands them over.
    void typedPassWordNeverLeavesTheField()
    {
        Form2->Show();
        QLineEdit* field = GateField();
        TypeText(field, QStringLiteral("trampe"));
        QCOMPARE(field->text(), QStringLiteral("trampe"));
        reports.clear();
        // The recorder takes the platform's place, behind the filter.
        QAccessible::installUpdateHandler(&RecordReport);
        InstallAccessibility();
        const QAccessible::UpdateHandler filter = QAccessible::installUpdateHandler(nullptr);
        QAccessible::installUpdateHandler(filter);
        QVERIFY(filter && filter != &RecordReport);

        QAccessibleTextInsertEvent typed(field, 6, QStringLiteral("l"));
        filter(&typed);
        // A paste is reported whole, before the field cuts it to the 14
        // characters it has room for.
        QAccessibleTextInsertEvent pasted(field, 6, QStringLiteral("вставлено целиком, длиннее двадцати"));
        filter(&pasted);
        QAccessibleTextRemoveEvent removed(field, 0, QStringLiteral("tra"));
        filter(&removed);
        QAccessibleTextUpdateEvent replaced(field, 0, QStringLiteral("trampe"), QStringLiteral("пароль"));
        filter(&replaced);
        // A field that shows its text tells it as it is.
        QLineEdit plain;
        QAccessibleTextInsertEvent plainTyped(&plain, 0, QStringLiteral("abc"));
        filter(&plainTyped);

        QStringList seen;
        for (const TextReport& r : reports)
            seen << QStringLiteral("%1 %2|%3").arg(r.object == field ? "field" : "plain", r.inserted, r.removed);
        const QStringList expected{
            "field *|",   "field " + QString(14, QLatin1Char('*')) + "|", "field |***", "field ******|******",
            "plain abc|",
        };
        QCOMPARE(seen, expected);

        // Reading the field gives the same count of masks, and no more.
        QCOMPARE(field->text(), QStringLiteral("trampe"));
        QAccessibleInterface* a = Iface(field);
        QAccessibleTextInterface* t = a->textInterface();
        QVERIFY(t);
        QCOMPARE(a->text(QAccessible::Value), QStringLiteral("******"));
        QCOMPARE(t->characterCount(), 6);
        QCOMPARE(t->text(0, 6), QStringLiteral("******"));
        int start = 0;
        int end = 0;
        for (auto boundary : {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::LineBoundary,
                              QAccessible::SentenceBoundary, QAccessible::NoBoundary})
            for (int offset : {0, 2, 5}) {
                QVERIFY(OnlyMask(t->textAtOffset(offset, boundary, &start, &end)));
                QVERIFY(OnlyMask(t->textBeforeOffset(offset, boundary, &start, &end)));
                QVERIFY(OnlyMask(t->textAfterOffset(offset, boundary, &start, &end)));
            }
        field->setSelection(1, 3);
        QCOMPARE(t->selectionCount(), 1);
        t->selection(0, &start, &end);
        QCOMPARE(QPair(start, end), QPair(1, 4));
        QCOMPARE(t->cursorPosition(), 4);
    }

    void panelsAndTheirTextsAreNamedByTheTitle()
    {
        for (const TextPanel& t : TextPanels()) {
            // A text goes by its title, its first line (text 1's differs from
            // its menu caption in the last word), or, with none (text 8), by
            // its menu caption; text 6 by its title in Cyrillic letters.
            const QString title = t.Spoken();
            QAccessibleInterface* panel = Iface(t.Panel());
            QCOMPARE(panel->role(), QAccessible::Pane);
            QCOMPARE(panel->text(QAccessible::Name), title);
            QAccessibleInterface* memo = Iface(t.Memo());
            QCOMPARE(memo->text(QAccessible::Name), title);
            QVERIFY(WellParented(memo));
            QCOMPARE(memo->parent(), panel);
            auto* editor = qobject_cast<QPlainTextEdit*>(t.Memo()->Widget());
            QCOMPARE(Iface(editor->verticalScrollBar())->text(QAccessible::Name), title);
        }
    }

    // What a panel announces as it opens: a notification in it, named as the
    // panel is, last among its children, seen while the panel is. (That
    // opening a text makes a screen reader say it, and what the focus does
    // meanwhile, the end-to-end run with Orca hears: Qt tells the platform
    // nothing here, without a screen reader listening.)
    void eachPanelHoldsANotificationNamedAsItIs()
    {
        Form4->Show();
        for (const TextPanel& t : TextPanels()) {
            QAccessibleInterface* panel = Iface(t.Panel());
            QAccessibleInterface* notice = panel->child(panel->childCount() - 1);
            QVERIFY(notice);
            QCOMPARE(notice->role(), QAccessible::Notification);
            QCOMPARE(notice->text(QAccessible::Name), t.Spoken());
            QVERIFY(WellParented(notice));
            QVERIFY(notice->state().invisible);
            t.Item()->Click();
            QVERIFY(!notice->state().invisible);
            QCOMPARE(notice->rect(), panel->rect());
            t.Button()->Click();
            QVERIFY(notice->state().invisible);
        }
    }

    // A lone Alt puts the gallery's menu bar under the keyboard, and the
    // arrows and Enter walk it to a text, whether or not a screen reader is
    // listening (its bridge then sends every key to the program again, once
    // the screen reader has answered: before the key is let go, or after).
    void altReachesTheMenusWithOrWithoutAScreenReader_data()
    {
        QTest::addColumn<bool>("listening");
        QTest::addColumn<bool>("answersLate");
        QTest::addColumn<bool>("behindWithAKey");
        QTest::newRow("no screen reader") << false << false << false;
        QTest::newRow("a screen reader answering at once") << true << false << false;
        QTest::newRow("a screen reader answering after the key is let go") << true << true << false;
        QTest::newRow("a screen reader still busy with the key before") << true << false << true;
    }
    void altReachesTheMenusWithOrWithoutAScreenReader()
    {
        QFETCH(bool, listening);
        QFETCH(bool, answersLate);
        QFETCH(bool, behindWithAKey);
        Form4->Show();
        QVERIFY(QTest::qWaitForWindowActive(Form4->Window()));
        KeysSentAgain bridge;
        if (listening)
            qApp->installEventFilter(&bridge);
        QMenuBar* bar = Form4->MainMenu1->MenuBar();
        // Each key as the window system gives it, to the window that has the
        // keyboard.
        const auto press = [&](Qt::Key key) {
            QWindow* window = QGuiApplication::focusWindow();
            QTest::keyPress(window, key);
            if (!answersLate)
                bridge.Answer();
            QTest::keyRelease(window, key);
            bridge.Answer();
        };
        if (behindWithAKey) {
            // Held until the screen reader answers for the Alt.
            QTest::keyPress(QGuiApplication::focusWindow(), Qt::Key_Shift);
            QTest::keyRelease(QGuiApplication::focusWindow(), Qt::Key_Shift);
        }
        press(Qt::Key_Alt);
        QVERIFY(bar->hasFocus());
        QCOMPARE(bar->activeAction()->text(), QStringLiteral("Команды"));
        press(Qt::Key_Right);
        press(Qt::Key_Right);
        QCOMPARE(bar->activeAction()->text(), QStringLiteral("Тексты"));
        press(Qt::Key_Down);
        QMenu* texts = Form4->N3->Menu();
        QTRY_VERIFY(texts->isVisible());
        press(Qt::Key_Down);
        QCOMPARE(texts->activeAction()->text(), Form4->Windows951->Caption());
        press(Qt::Key_Return);
        QTRY_VERIFY(Form4->Panel2->Visible());
        QVERIFY(!bar->hasFocus());
        qApp->removeEventFilter(&bridge);
    }

    void menusAndScreenScrollBarsAreNamed()
    {
        QMenuBar* bar = Form4->MainMenu1->MenuBar();
        QCOMPARE(Iface(bar)->text(QAccessible::Name), QStringLiteral("Галерея..."));
        for (TMenuItem* item : {Form4->N1, Form4->N2, Form4->N3, Form4->N4})
            QCOMPARE(Iface(item->Menu())->text(QAccessible::Name), item->Caption());
        for (QScrollBar* b : {Form4->ScrollArea()->horizontalScrollBar(), Form4->ScrollArea()->verticalScrollBar()})
            QCOMPARE(Iface(b)->text(QAccessible::Name), QStringLiteral("Галерея..."));
    }

    // A hidden control takes no focus: when the focused control's panel
    // closes, the gallery itself has the focus, and Tab goes on from there.
    void closingThePanelWithTheFocusLeavesItOnTheScreen_data()
    {
        QTest::addColumn<QList<int>>("open");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<int>("close");
        QTest::addColumn<QString>("afterClose");
        QTest::addColumn<QString>("afterTab");
        QTest::addColumn<QString>("afterBacktab");
        QTest::newRow("its own button, nothing else open") << QList<int>{1} << "Button1" << 1 << "Form4"
                                                           << "Form4"
                                                           << "Form4";
        QTest::newRow("its memo, two more panels open") << QList<int>{1, 3, 5} << "Memo1" << 1 << "Form4"
                                                        << "Memo3"
                                                        << "Memo5";
        QTest::newRow("its button, panel 8 beneath nothing") << QList<int>{2, 8} << "Button8" << 8 << "Form4"
                                                             << "Memo2"
                                                             << "Button2";
        QTest::newRow("another panel closes") << QList<int>{1, 3} << "Memo3" << 1 << "Memo3"
                                              << "Button3"
                                              << "Button3";
    }
    void closingThePanelWithTheFocusLeavesItOnTheScreen()
    {
        QFETCH(QList<int>, open);
        QFETCH(QString, focused);
        QFETCH(int, close);
        QFETCH(QString, afterClose);
        QFETCH(QString, afterTab);
        QFETCH(QString, afterBacktab);
        Form4->Show();
        QVERIFY(QTest::qWaitForWindowActive(Form4->Window()));
        for (int n : open)
            TextPanels()[n - 1].Item()->Click();
        QWidget* start = Form4->Window()->findChild<QWidget*>(focused);
        start->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), start);

        const auto focusName = [] {
            QWidget* f = QApplication::focusWidget();
            return f ? f->objectName() : QString();
        };
        // What has the focus is showing, and says so.
        const auto showing = [] {
            QWidget* f = QApplication::focusWidget();
            if (!f || !f->isVisible())
                return false;
            const QAccessible::State state = Iface(f)->state();
            return state.focused && !state.invisible;
        };
        TextPanels()[close - 1].Button()->Click();
        QCOMPARE(focusName(), afterClose);
        QVERIFY(showing());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(focusName(), afterTab);
        QVERIFY(showing());
        // Back to where the close left the focus, then the other way round.
        if (afterClose == QLatin1String("Form4"))
            Form4->Window()->setFocus();
        else
            Form4->Window()->findChild<QWidget*>(afterClose)->setFocus();
        QCOMPARE(focusName(), afterClose);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(focusName(), afterBacktab);
        QVERIFY(showing());
    }

    // The window that carries the taskbar entry is the window system's
    // business: it is neither among the program's windows nor reported.
    void theProgramsWindowsAreItsScreensAndBoxes()
    {
        Form2->Show();
        QWidget* entry = Application->AppWindow();
        QVERIFY(entry->isVisible());
        QAccessibleInterface* program = Iface(qApp);
        QVERIFY(program);
        QStringList shown;
        for (int i = 0; i < program->childCount(); ++i) {
            QAccessibleInterface* w = program->child(i);
            QVERIFY(w);
            QVERIFY(w->object() != entry);
            QCOMPARE(program->indexOfChild(w), i);
            if (!w->state().invisible)
                shown << w->text(QAccessible::Name);
        }
        QCOMPARE(shown, QStringList{QStringLiteral("Проходная...")});
        QCOMPARE(program->indexOfChild(Iface(entry)), -1);

        reported.clear();
        QAccessible::installUpdateHandler(&RecordObject);
        InstallAccessibility();
        const QAccessible::UpdateHandler filter = QAccessible::installUpdateHandler(nullptr);
        QAccessible::installUpdateHandler(filter);
        QAccessibleEvent entryShown(entry, QAccessible::ObjectShow);
        filter(&entryShown);
        QAccessibleEvent gateShown(Form2->Window(), QAccessible::ObjectShow);
        filter(&gateShown);
        QCOMPARE(reported, QList<QObject*>{Form2->Window()});
    }

    // The gate's layout as a screen reader finds it, from the screen down.
    void gateTreeReadsAsItLooks()
    {
        QAccessibleInterface* screen = Iface(Form2->Window());
        QAccessibleInterface* client = nullptr;
        for (int i = 0; i < screen->childCount(); ++i)
            if (screen->child(i)->role() == QAccessible::Client)
                client = screen->child(i);
        QVERIFY(client);
        const QStringList expected{
            QStringLiteral("%1 Введи секретный пароль...").arg(QAccessible::StaticText),
            QStringLiteral("%1 Cancel").arg(QAccessible::PushButton),
            QStringLiteral("%1 Ok").arg(QAccessible::PushButton),
            QStringLiteral("%1 Введи секретный пароль...").arg(QAccessible::EditableText),
        };
        // Whatever is there but not showing is left out.
        Form2->Show();
        QStringList seen;
        for (int i = 0; i < client->childCount(); ++i) {
            QAccessibleInterface* c = client->child(i);
            QVERIFY(WellParented(c));
            if (!c->state().invisible)
                seen << QStringLiteral("%1 %2").arg(c->role()).arg(c->text(QAccessible::Name));
        }
        QCOMPARE(seen, expected);
    }
};

QUIB_TEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
