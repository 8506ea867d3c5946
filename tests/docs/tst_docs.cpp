// What the README, the manual page and docs/ repeat of a fact kept elsewhere:
// the options (kept in the program's --help), the performance figures (kept
// in docs/performance.md, its latest dated section) and the shipped pass word
// (kept in tests/support/ShippedWord.h). Every document is read as it stands,
// so a changed option text, a newer run or another word shows up here as the
// place where the copies part.

#include "support/ShippedWord.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

QString Read(const QString& relative)
{
    QFile f(QStringLiteral(QUIB_SOURCE_DIR "/") + relative);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(f.fileName()));
    return QString::fromUtf8(f.readAll());
}

// The text from the line that starts with `heading` to the next heading of
// the same level or higher (markdown "## ..." or roff ".SH ...").
QString Section(const QString& text, const QString& heading)
{
    const qsizetype from = text.indexOf(
        QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(heading) + QStringLiteral("(?!\\w)"),
                           QRegularExpression::MultilineOption));
    if (from < 0)
        return QString();
    const QString mark = heading.startsWith(u'.') ? QStringLiteral("\n.SH ") : QStringLiteral("\n## ");
    const qsizetype to = text.indexOf(mark, from + 1);
    return text.mid(from, to < 0 ? -1 : to - from);
}

// A manual page's text with the roff escapes that matter here undone.
QString Unroff(QString man)
{
    man.replace(QLatin1String("\\-"), QLatin1String("-"));
    man.remove(QRegularExpression(QStringLiteral(R"(\\f[BIRP])")));
    return man;
}

// Every option named in a text: "--name" and "-name", standing as words of
// their own (not the dash inside "pass-word" or "start-up").
QSet<QString> Options(const QString& text, bool doubleDash)
{
    static const QRegularExpression option(QStringLiteral(R"((?<![\w\-])(--?)([a-z][a-z\-]*[a-z]|[a-z]))"));
    QSet<QString> found;
    for (const QRegularExpressionMatch& m : option.globalMatch(text))
        if ((m.captured(1).size() == 2) == doubleDash)
            found << m.captured(0);
    return found;
}

QString Listed(QSet<QString> set)
{
    QStringList list(set.begin(), set.end());
    list.sort();
    return list.join(u' ');
}

#define COMPARE_SETS(actual, expected, where)                                                                          \
    QVERIFY2((actual) == (expected),                                                                                   \
             qPrintable(QStringLiteral("%1: %2\n   the help: %3").arg(where, Listed(actual), Listed(expected))))

struct Help {
    QSet<QString> longOptions; // the program's own: --help
    QSet<QString> shortOptions; // -h
    QSet<QString> qtOptions; // the Qt options it names: -platform
};

Help ReadHelp()
{
    QProcess quib;
    quib.start(QStringLiteral(QUIB_BUILD_DIR "/quib"), {QStringLiteral("--help")});
    if (!quib.waitForFinished(30000) || quib.exitCode() != 0)
        qFatal("quib --help did not answer");
    const QString text = QString::fromUtf8(quib.readAllStandardOutput());
    Help help;
    // An option of the program's own leads a line of the option list.
    static const QRegularExpression row(QStringLiteral(R"(^ +(?:(-[a-z]), )?(--[a-z][a-z\-]*))"),
                                        QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch& m : row.globalMatch(text)) {
        help.longOptions << m.captured(2);
        if (m.hasCaptured(1) && !m.captured(1).isEmpty())
            help.shortOptions << m.captured(1);
    }
    help.qtOptions = Options(text, false) - help.shortOptions;
    return help;
}

// The dated sections of docs/performance.md ("## ... (2026-12-18)"): the
// latest date's last one.
QString LatestRun(const QString& performance)
{
    static const QRegularExpression dated(QStringLiteral(R"(^## .*\((\d{4}-\d{2}-\d{2})\)$)"),
                                          QRegularExpression::MultilineOption);
    QString latestDate, heading;
    for (const QRegularExpressionMatch& m : dated.globalMatch(performance))
        if (m.captured(1) >= latestDate) {
            latestDate = m.captured(1);
            heading = m.captured(0);
        }
    return Section(performance, heading);
}

// The figures in a text: numbers standing as words of their own (not the 99
// of "p99"), with their decimals as written.
QStringList Figures(const QString& text)
{
    static const QRegularExpression figure(QStringLiteral(R"((?<![\w.])\d+(?:\.\d+)?(?![\w]|\.\d))"));
    QStringList found;
    for (const QRegularExpressionMatch& m : figure.globalMatch(text))
        found << m.captured(0);
    return found;
}

} // namespace

class DocsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { help_ = ReadHelp(); }

    // The option lists of the manual page and the README name the options
    // the help names, no other option of the program's own, and the Qt
    // options the help gives as examples (they may name more of Qt's, or
    // one the program refuses, in words the help has no room for).
    void optionsAreTheHelpsOptions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("shortOptions"); // the place lists -h and -v as well
        QTest::addColumn<bool>("qtOptions"); // and names Qt's options, as the help does
        const QString man = Unroff(Read(QStringLiteral("packaging/quib.1")));
        QTest::newRow("manual page, SYNOPSIS") << Section(man, QStringLiteral(".SH SYNOPSIS")) << true << false;
        QTest::newRow("manual page, OPTIONS") << Section(man, QStringLiteral(".SH OPTIONS")) << true << true;
        QTest::newRow("README, The command line")
            << Section(Read(QStringLiteral("README.md")), QStringLiteral("## The command line")) << false << true;
    }
    void optionsAreTheHelpsOptions()
    {
        QFETCH(QString, text);
        QFETCH(bool, shortOptions);
        QFETCH(bool, qtOptions);
        QVERIFY2(!text.isEmpty(), "the section is gone");
        const QString where = QString::fromUtf8(QTest::currentDataTag());
        COMPARE_SETS(Options(text, true), help_.longOptions, where);
        const QSet<QString> single = Options(text, false);
        if (shortOptions)
            COMPARE_SETS(single & help_.shortOptions, help_.shortOptions, where + QStringLiteral(", short options"));
        if (qtOptions)
            COMPARE_SETS(single & help_.qtOptions, help_.qtOptions, where + QStringLiteral(", Qt's options"));
    }

    // Wherever a document shows the program run with options, they are
    // options the program takes.
    void commandsShownTakeOnlyTheHelpsOptions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("README") << Read(QStringLiteral("README.md"));
        QTest::newRow("manual page") << Unroff(Read(QStringLiteral("packaging/quib.1")));
        QTest::newRow("docs/hacking.md") << Read(QStringLiteral("docs/hacking.md"));
        QTest::newRow("docs/porting.md") << Read(QStringLiteral("docs/porting.md"));
    }
    void commandsShownTakeOnlyTheHelpsOptions()
    {
        QFETCH(QString, text);
        static const QRegularExpression command(QStringLiteral(R"(\bquib((?:[ \t]+--?[a-z][a-z\-]*)+))"));
        const QSet<QString> known = help_.longOptions | help_.shortOptions | help_.qtOptions;
        int commands = 0;
        for (const QRegularExpressionMatch& m : command.globalMatch(text)) {
            ++commands;
            const QSet<QString> used = Options(m.captured(1), true) | Options(m.captured(1), false);
            QVERIFY2((used - known).isEmpty(),
                     qPrintable(QStringLiteral("%1: %2").arg(m.captured(0), Listed(used - known))));
        }
        if (QTest::currentDataTag() != QLatin1String("docs/porting.md"))
            QVERIFY(commands > 0);
    }

    // The README's performance paragraph quotes the latest run: every figure
    // in it stands in docs/performance.md's latest dated section.
    void readmeFiguresAreTheLatestRunsFigures()
    {
        const QString performance = Read(QStringLiteral("docs/performance.md"));
        const QString latest = LatestRun(performance);
        QVERIFY2(!latest.isEmpty(), "docs/performance.md has no dated section");
        const QString heading = latest.section(u'\n', 0, 0);
        // The paragraph: the section up to the robustness table.
        QString readme = Section(Read(QStringLiteral("README.md")), QStringLiteral("## Performance"));
        QVERIFY(!readme.isEmpty());
        readme.truncate(readme.indexOf(QLatin1String("\n| ")));
        const QStringList figures = Figures(latest);
        const QSet<QString> known(figures.begin(), figures.end());
        QStringList missing;
        for (const QString& figure : Figures(readme))
            if (!known.contains(figure))
                missing << figure;
        QVERIFY2(missing.isEmpty(),
                 qPrintable(QStringLiteral("the README's %1 stand nowhere in \"%2\"")
                                .arg(missing.join(QLatin1String(", ")), heading)));
        QVERIFY(readme.contains(QStringLiteral("docs/performance.md")));
    }

    // The README and the manual page name the word the gate ships with.
    void documentsNameTheShippedWord()
    {
        QVERIFY(Read(QStringLiteral("README.md")).contains(QLatin1Char('`') + ShippedWord() + QLatin1Char('`')));
        QVERIFY(Read(QStringLiteral("packaging/quib.1")).contains(QStringLiteral("\n.B ") + ShippedWord() + u'\n'));
    }

private:
    Help help_;
};

QTEST_GUILESS_MAIN(DocsTest)
#include "tst_docs.moc"
