// The English edition: no Russian letter anywhere a user meets words (window
// titles, captions, labels, buttons, hints, menus, the memos the layouts
// fill, what a screen reader hears) on any of the thirteen screens, nor in any
// box: the greeting, the exception boxes of the sound cues and the start-up
// failures of the pass-word setting.
//
// Not yet covered, until their English twins are in the tree: the bodies of
// the gallery's eight texts (assets/texts/en/) and the words drawn into the
// pictures (assets/pictures/en/). A text whose twin is there is checked here
// like everything else.

#include "EntryFixture.h"
#include "support/Support.h"

#include "screens/Unit2.h"
#include "screens/Unit3.h"
#include "settings/GatePassword.h"
#include "shell/Boxes.h"
#include "shell/Exception.h"
#include "shell/Language.h"
#include "sound/WaveFile.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <functional>

namespace {

bool HasCyrillic(const QString& s)
{
    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{052F}]"));
    return s.contains(cyrillic);
}

// Whether the English twin of gallery text `n` is in the tree yet.
bool EnglishTextThere(int n)
{
    return QFile::exists(QStringLiteral(QUIB_SOURCE_DIR "/assets/texts/en/text%1.txt").arg(n));
}

// Whether `name` on the gallery is a text panel or its memo (which are
// named after the text's title) whose text has no English twin yet.
bool PendingText(const QString& screen, const QString& name)
{
    if (screen != QLatin1String("Form4"))
        return false;
    for (int n = 1; n <= 8; ++n)
        if (name == QStringLiteral("Memo%1").arg(n) || name == QStringLiteral("Panel%1").arg(n))
            return !EnglishTextThere(n);
    return false;
}

// The same for a widget, or anything inside one (a memo's scroll bars).
bool PendingText(const QObject* o)
{
    for (const QObject* p = o; p; p = p->parent())
        if (auto* w = qobject_cast<const QWidget*>(p); w && PendingText(w->window()->objectName(), w->objectName()))
            return true;
    return false;
}

// Every text the widgets of a window show or announce, each with where it is.
void CollectWidgetTexts(QWidget* window, QStringList& out)
{
    const auto add = [&](const QObject* o, const char* what, const QString& text) {
        if (!text.isEmpty())
            out << QStringLiteral("%1/%2 %3: %4").arg(window->objectName(), o->objectName(), QLatin1String(what), text);
    };
    add(window, "title", window->windowTitle());
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        if (PendingText(w))
            continue;
        add(w, "accessible name", w->accessibleName());
        add(w, "accessible description", w->accessibleDescription());
        add(w, "tool tip", w->toolTip());
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            add(w, "text", b->text());
        if (auto* e = qobject_cast<QLineEdit*>(w))
            add(w, "placeholder", e->placeholderText());
        if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
            m->show(); // a memo fills its editor when first shown
            add(w, "text", m->toPlainText());
        }
        if (auto* menu = qobject_cast<QMenu*>(w))
            add(w, "title", menu->title());
        for (QAction* a : w->actions())
            add(a, "menu item", a->text());
    }
}

// What a screen reader hears, walked from the window down.
void CollectAccessibleTexts(QAccessibleInterface* iface, const QString& where, QStringList& out, int depth = 0)
{
    if (!iface || depth > 20)
        return;
    if (PendingText(iface->object()))
        return;
    for (QAccessible::Text t : {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help}) {
        const QString text = iface->text(t);
        if (!text.isEmpty())
            out << QStringLiteral("%1 (screen reader, role %2): %3").arg(where).arg(int(iface->role())).arg(text);
    }
    for (int i = 0; i < iface->childCount(); ++i)
        CollectAccessibleTexts(iface->child(i), where, out, depth + 1);
}

QStringList RussianAmong(const QStringList& texts)
{
    QStringList out;
    for (const QString& t : texts)
        if (HasCyrillic(t))
            out << t;
    return out;
}

} // namespace

class EnglishTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        Language::Use(QStringLiteral("en"));
        QVERIFY(Language::Translating());
    }
    void cleanupTestCase() { Language::Use(Language::Russian); }
    void cleanup() { EndTour(); }

    void everyScreenSpeaksEnglish()
    {
        StartTour();
        QStringList texts;
        for (TForm* f : Application->Forms()) {
            // The components as built, before any widget: what the layout
            // dump, the labels' painting and the accessibility layer read.
            std::function<void(const TComponent*)> walk = [&](const TComponent* owner) {
                for (const TComponent* c : owner->Components()) {
                    if (PendingText(f->Name(), c->Name()))
                        continue;
                    const QString where = f->Name() + QLatin1Char('/') + c->Name();
                    if (const auto* control = dynamic_cast<const TControl*>(c)) {
                        texts << where + QStringLiteral(" caption: ") + control->Caption();
                        texts << where + QStringLiteral(" hint: ") + control->Hint();
                        texts << where + QStringLiteral(" name: ") + control->AccessibleName();
                    }
                    if (const auto* item = dynamic_cast<const TMenuItem*>(c))
                        texts << where + QStringLiteral(" menu item: ") + item->Caption();
                    walk(c);
                }
            };
            texts << f->Name() + QStringLiteral(" caption: ") + f->Caption();
            walk(f);
            CollectWidgetTexts(f->Window(), texts);
            CollectAccessibleTexts(QAccessible::queryAccessibleInterface(f->Window()), f->Name(), texts);
        }
        QVERIFY(texts.size() > 100);
        const QStringList russian = RussianAmong(texts);
        QVERIFY2(russian.isEmpty(), qPrintable(QStringLiteral("Russian in the English edition:\n") + russian.join('\n')));
    }

    void theGreetingIsEnglish()
    {
        StartTour();
        Form2->Show();
        QLineEdit* field = qobject_cast<QLineEdit*>(Form2->Edit1->Widget());
        TypeText(field, QStringLiteral("wrong"));
        QString text;
        DismissNextBox(Qt::Key_Return, &text);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(text, QStringLiteral("Happy New Year!!!"));
    }

    // The box a cue that cannot be played shows, as the hall's Forward
    // button brings it up.
    void aMissingCueIsReportedInEnglish()
    {
        CueFolder cues;
        cues.Remove(QStringLiteral("s_ys3.rlk"));
        StartTour();
        Form3->Show();
        QString text;
        DismissNextBox(Qt::Key_Return, &text);
        Form3->Button1->Click();
        QVERIFY2(text.contains(QLatin1String("s_ys3.rlk")), qPrintable(text));
        QVERIFY2(!HasCyrillic(text), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("“s_ys3.rlk”")), qPrintable(text)); // English quotation marks
    }

    void soundFailuresAreEnglish_data()
    {
        QTest::addColumn<QByteArray>("content"); // the file's bytes; "folder" for a folder, "none" for no file
        QTest::newRow("no such file") << QByteArray("none");
        QTest::newRow("a folder") << QByteArray("folder");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not wave audio") << QByteArray("this is no sound at all");
        QTest::newRow("unknown coding") << QByteArray("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x77\x77\x01\0\x40\x1f\0\0\x80\x3e\0\0"
                                                      "\x02\0\x10\0data\0\0\0\0",
                                                      44);
        QTest::newRow("damaged") << QByteArray("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0", 20);
    }
    void soundFailuresAreEnglish()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("cue.rlk"));
        if (content == "folder") {
            QVERIFY(QDir().mkdir(path));
        } else if (content != "none") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        QString found, why;
        unsigned code = WaveAudio::FindWaveFile(path, found, why);
        if (code == 0) {
            WaveAudio::Decoded decoded;
            code = WaveAudio::DecodeWaveFile(found, decoded, why);
        }
        QVERIFY(code != 0);
        QVERIFY2(!why.isEmpty() && !HasCyrillic(why), qPrintable(why));
        const std::optional<QString> generic = WaveAudio::Current().ErrorText(code);
        QVERIFY(generic);
        QVERIFY2(!HasCyrillic(*generic), qPrintable(*generic));
    }

    void aBareNameNotFoundIsEnglish()
    {
        QString found, why;
        QVERIFY(WaveAudio::FindWaveFile(QStringLiteral("no-such-cue.rlk"), found, why) != 0);
        QVERIFY2(why.contains(QLatin1String("searched")) && !HasCyrillic(why), qPrintable(why));
    }

    void everySoundErrorTextIsEnglish()
    {
        for (unsigned code = 0; code < 64; ++code)
            if (const std::optional<QString> text = WaveAudio::Current().ErrorText(code))
                QVERIFY2(!HasCyrillic(*text), qPrintable(*text));
    }

    void passwordSettingFailuresAreEnglish_data()
    {
        QTest::addColumn<QString>("hash");
        const QString shipped = QStringLiteral("$argon2id$v=19$m=19456,t=2,p=1$dUPNJmPeHlI7T8fzNcNsAg$");
        QTest::newRow("empty") << QString();
        QTest::newRow("the word itself") << QStringLiteral("trampel");
        QTest::newRow("another scheme") << QStringLiteral("$2b$12$abcdefghijklmnopqrstuu");
        QTest::newRow("damaged") << shipped;
        QTest::newRow("far too costly")
            << QStringLiteral("$argon2id$v=19$m=4194304,t=100,p=1$dUPNJmPeHlI7T8fzNcNsAg$"
                              "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
    }
    void passwordSettingFailuresAreEnglish()
    {
        QFETCH(QString, hash);
        try {
            TGatePassword::FromHash(hash, QStringLiteral("/home/user/.config/Quib/Quib.ini"));
            QFAIL("the hash was taken");
        } catch (const Exception& e) {
            QVERIFY2(e.Message().contains(QStringLiteral("“/home/user/.config/Quib/Quib.ini”")), qPrintable(e.Message()));
            QVERIFY2(e.Message().contains(QLatin1String("--reset-password")), qPrintable(e.Message()));
            QVERIFY2(!HasCyrillic(e.Message()), qPrintable(e.Message()));
        }
    }
};

QUIB_TEST_MAIN(EnglishTest)
#include "tst_english.moc"
