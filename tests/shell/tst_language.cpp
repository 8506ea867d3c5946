// Which language the program speaks: the user's, as the locale's variables
// give it, unless the command line chose; Russian (with no translator at
// all) in Russian and in the C locale. Each choice runs in a child process
// with only the variables of its row, so the machine's own locale never
// counts. The resource system hands out a file's English twin exactly when
// English was chosen, whatever the process's locale says.

#include "support/Support.h"

#include "shell/Language.h"

#include <QDirIterator>
#include <QFile>
#include <QLocale>

namespace {

QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// What main() does, with the command line's choice taken from
// QUIB_LANGUAGE_CHOSEN; then what came of it, as trace steps.
int ChooseAsTheProgramDoes()
{
    Language::Use(Language::Choose(qEnvironmentVariable("QUIB_LANGUAGE_CHOSEN"), QLocale::system().uiLanguages()));
    Trace::Step(QStringLiteral("language"), Language::Current());
    Trace::Step(QStringLiteral("translator"), Language::Translating() ? QStringLiteral("yes") : QStringLiteral("no"));
    // A translation reaches the program only through an installed translator.
    Trace::Step(QStringLiteral("greeting"), QCoreApplication::translate("Form2", "С Новым годом!!!"));
    Trace::Step(QStringLiteral("resource"), QString::fromLatin1(Read(QStringLiteral(":/language-probe/probe.txt")).trimmed()));
    return 0;
}

} // namespace

class LanguageTest : public QObject {
    Q_OBJECT
public:
    LanguageTest() { RegisterScenario(QStringLiteral("choose"), ChooseAsTheProgramDoes); }

private slots:
    void followsTheUser_data()
    {
        QTest::addColumn<QStringList>("env");
        QTest::addColumn<QString>("chosen"); // --language, or empty
        QTest::addColumn<QString>("expected");

        QTest::newRow("LANGUAGE=en") << QStringList{"LANGUAGE=en"} << "" << "en";
        QTest::newRow("LANG=en_GB.UTF-8") << QStringList{"LANG=en_GB.UTF-8"} << "" << "en";
        QTest::newRow("LANG=ru_RU.UTF-8") << QStringList{"LANG=ru_RU.UTF-8"} << "" << "ru";
        QTest::newRow("LANG=C") << QStringList{"LANG=C"} << "" << "ru";
        QTest::newRow("LANG=POSIX") << QStringList{"LANG=POSIX"} << "" << "ru";
        QTest::newRow("no locale at all") << QStringList{} << "" << "ru";
        QTest::newRow("LANG=de_DE.UTF-8") << QStringList{"LANG=de_DE.UTF-8"} << "" << "en";
        // German is not spoken here; Russian is the next the user reads.
        QTest::newRow("LANGUAGE=de:ru") << QStringList{"LANGUAGE=de:ru"} << "" << "ru";
        QTest::newRow("LANGUAGE=de:en:ru") << QStringList{"LANGUAGE=de:en:ru", "LANG=ru_RU.UTF-8"} << "" << "en";
        QTest::newRow("LANG=ru_UA.UTF-8") << QStringList{"LANG=ru_UA.UTF-8"} << "" << "ru";
        QTest::newRow("LC_MESSAGES over LANG")
            << QStringList{"LANG=en_US.UTF-8", "LC_MESSAGES=ru_RU.UTF-8"} << "" << "ru";
        QTest::newRow("LC_ALL over LANG") << QStringList{"LANG=ru_RU.UTF-8", "LC_ALL=en_US.UTF-8"} << "" << "en";
        QTest::newRow("--language en under a Russian locale") << QStringList{"LANG=ru_RU.UTF-8"} << "en" << "en";
        QTest::newRow("--language en in the C locale") << QStringList{"LANG=C"} << "en" << "en";
        // The resources must not follow the process's English locale then.
        QTest::newRow("--language ru under an English locale") << QStringList{"LANG=en_US.UTF-8"} << "ru" << "ru";
        QTest::newRow("--language ru under LANGUAGE=en") << QStringList{"LANGUAGE=en"} << "ru" << "ru";
    }
    void followsTheUser()
    {
        QFETCH(QStringList, env);
        QFETCH(QString, chosen);
        QFETCH(QString, expected);
        QStringList childEnv{QStringLiteral("LANGUAGE="), QStringLiteral("LC_ALL="), QStringLiteral("LC_MESSAGES="),
                             QStringLiteral("LANG="), QStringLiteral("QUIB_LANGUAGE_CHOSEN=") + chosen};
        childEnv += env;
        const ChildResult r = RunChild(QStringLiteral("choose"), childEnv);
        QCOMPARE(r.exitCode, 0);
        const bool english = expected == QLatin1String("en");
        COMPARE_STEPS(r.steps, (QStringList{
                                   QStringLiteral("language ") + expected,
                                   english ? QStringLiteral("translator yes") : QStringLiteral("translator no"),
                                   english ? QStringLiteral("greeting Happy New Year!!!")
                                           : QStringLiteral("greeting С Новым годом!!!"),
                                   QStringLiteral("resource ") + expected,
                               }));
    }

    // In one process, as a test that switches does: each choice undoes the
    // last, translator and twins alike.
    void switchesBackAndForth()
    {
        Language::Use(QStringLiteral("en"));
        QCOMPARE(Language::Translate("Form2", QStringLiteral("С Новым годом!!!")), QStringLiteral("Happy New Year!!!"));
        QCOMPARE(Read(QStringLiteral(":/language-probe/probe.txt")), QByteArray("en\n"));
        Language::Use(Language::Russian);
        QVERIFY(!Language::Translating());
        QCOMPARE(QCoreApplication::translate("Form2", "С Новым годом!!!"), QStringLiteral("С Новым годом!!!"));
        QCOMPARE(Read(QStringLiteral(":/language-probe/probe.txt")), QByteArray("ru\n"));
    }

    // The languages are Russian and the translations compiled in, each
    // known by its code exactly.
    void knowsItsLanguagesByTheirCodes()
    {
        const QStringList available = Language::Available();
        QCOMPARE(available.first(), QStringLiteral("ru"));
        QVERIFY(available.contains(QStringLiteral("en")));
        for (const QString& code : Language::Available())
            QVERIFY2(Language::IsAvailable(code), qPrintable(code));
        for (const char* wrong : {"", "EN", "en_US", "de", "russian", "../i18n/quib_en"})
            QVERIFY2(!Language::IsAvailable(QString::fromLatin1(wrong)), wrong);
    }

    // Every English twin in the program replaces its Russian file in English
    // and leaves it alone in Russian.
    void theProgramsTwinsFollowTheLanguage()
    {
        int twins = 0;
        for (const char* kind : {"pictures", "texts"}) {
            QDirIterator it(QStringLiteral(QUIB_SOURCE_DIR "/assets/%1/en").arg(QLatin1String(kind)), QDir::Files);
            while (it.hasNext()) {
                const QString en = it.next();
                const QString ru = QStringLiteral(QUIB_SOURCE_DIR "/assets/%1/%2").arg(QLatin1String(kind), it.fileName());
                const QString resource = QStringLiteral(":/%1/%2").arg(QLatin1String(kind), it.fileName());
                QVERIFY2(QFile::exists(ru), qPrintable(en + QStringLiteral(" has no Russian file to replace")));
                Language::Use(QStringLiteral("en"));
                const bool englishServed = Read(resource) == Read(en);
                Language::Use(Language::Russian);
                QVERIFY2(englishServed, qPrintable(resource));
                QVERIFY2(Read(resource) == Read(ru), qPrintable(resource));
                ++twins;
            }
        }
        if (twins == 0)
            QSKIP("no English twin of a picture or text in the tree yet");
    }
};

QUIB_TEST_MAIN(LanguageTest)
#include "tst_language.moc"
