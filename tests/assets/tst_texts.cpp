// The reading-room texts as the program carries and loads them: their
// figures (the panels were laid out for them), clean Windows-1251 with CR LF
// line ends, and titles that match the gallery's menu where they must.

#include "support/Support.h"
#include "support/TextPanels.h"

#include "screens/Unit4.h"
#include "shell/Codepage.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <utility>

namespace {

// A stored text's figures against those its panel was laid out for; on a
// difference, says which figure and fails.
bool SameFigures(const QStringList& stored, const TextPanel::Figures& want)
{
    TextPanel::Figures got{.lines = int(stored.size()), .emptyLines = 0, .longest = 0, .characters = 0,
                           .trailingSpace = 0, .endsEmpty = stored.last().isEmpty()};
    for (const QString& line : stored) {
        got.emptyLines += line.isEmpty();
        got.longest = std::max(got.longest, int(line.size()));
        got.characters += line.size();
        got.trailingSpace += line.endsWith(u' ');
    }
    const auto same = [](int actual, int expected, const char* figure) {
        if (actual != expected)
            qWarning("%s: %d, expected %d", figure, actual, expected);
        return actual == expected;
    };
    return same(got.lines, want.lines, "lines") & same(got.emptyLines, want.emptyLines, "empty lines")
        & same(got.longest, want.longest, "longest line") & same(got.characters, want.characters, "characters")
        & same(got.trailingSpace, want.trailingSpace, "lines ending in a space")
        & same(got.endsEmpty, want.endsEmpty, "ends with an empty line");
}

} // namespace

class TextsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { StartTour(); }
    void cleanupTestCase() { EndTour(); }

    void textMatchesItsFigures_data();
    void textMatchesItsFigures();
    void englishTextMatchesItsFigures_data();
    void englishTextMatchesItsFigures();
    void codePageTableAgreesWithTheSystemConverter();
    void linesEndAtCrLf_data();
    void linesEndAtCrLf();
    void missingTextRaises();
};

void TextsTest::linesEndAtCrLf_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("every line ended") << QByteArray("one\r\ntwo\r\n") << QStringList{"one", "two"};
    QTest::newRow("last line unended") << QByteArray("one\r\ntwo") << QStringList{"one", "two"};
    QTest::newRow("empty last line") << QByteArray("one\r\n\r\n") << QStringList{"one", ""};
    QTest::newRow("bare LF inside a line") << QByteArray("one\ntwo\r\n") << QStringList{"one\ntwo"};
    QTest::newRow("Cyrillic") << QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2\r\n") << QStringList{"Привет"};
    QTest::newRow("empty file") << QByteArray() << QStringList{""};
}

void TextsTest::linesEndAtCrLf()
{
    QFETCH(QByteArray, stored);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("text.txt")));
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(stored) == stored.size());
    f.close();
    QCOMPARE(Windows1251Lines(f.fileName()), lines);
}

void TextsTest::missingTextRaises()
{
    // The gallery numbers its texts from 1: no text of it is ever text 0.
    const QString missing = QStringLiteral(":/texts/text0.txt");
    QVERIFY(!QFile::exists(missing));
    try {
        Windows1251Lines(missing);
        QFAIL("no exception");
    } catch (const Exception& e) {
        QCOMPARE(e.Message(), QStringLiteral("Text :/texts/text0.txt is missing from the program"));
    }
}

// The program decodes by its own table; every byte of the code page must
// come out as the system's converter has it.
void TextsTest::codePageTableAgreesWithTheSystemConverter()
{
    QByteArray all(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        all[b] = char(b);
    QStringDecoder decode("windows-1251");
    QVERIFY(decode.isValid());
    const QString expected = decode(all);
    const QString got = FromWindows1251(all);
    QCOMPARE(got.size(), 256);
    for (int b = 0; b < 256; ++b)
        QVERIFY2(got[b] == expected[b],
                 qPrintable(QStringLiteral("byte %1: U+%2, expected U+%3")
                                .arg(b, 2, 16)
                                .arg(got[b].unicode(), 4, 16, QLatin1Char('0'))
                                .arg(expected[b].unicode(), 4, 16, QLatin1Char('0'))));
}

void TextsTest::englishTextMatchesItsFigures_data()
{
    textMatchesItsFigures_data();
}

// The English translation of each text, as it lies beside the Russian one:
// the same stored form (Windows-1251, CR LF), no Cyrillic letter left, and
// the figures of its own that its lines were broken to.
void TextsTest::englishTextMatchesItsFigures()
{
    QFETCH(int, n);
    const TextPanel::Figures& t = TextPanels()[n - 1].english;
    QFile file(QStringLiteral(QUIB_SOURCE_DIR "/assets/texts/en/") + TextPanels()[n - 1].file);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QByteArray raw = file.readAll();
    QVERIFY(raw.endsWith("\r\n"));
    QVERIFY2(!raw.contains("\r\r") && raw.count('\r') == raw.count('\n'), "lone CR or LF");

    const QStringList stored = FromWindows1251(raw.chopped(2)).split(QStringLiteral("\r\n"));
    for (qsizetype i = 0; i < stored.size(); ++i)
        for (QChar c : stored[i])
            QVERIFY2(c.script() != QChar::Script_Cyrillic && c.category() != QChar::Other_Control,
                     qPrintable(QStringLiteral("line %1: U+%2").arg(i + 1).arg(c.unicode(), 4, 16, QLatin1Char('0'))));
    QVERIFY(SameFigures(stored, t));
    if (!t.title.isEmpty())
        QCOMPARE(stored.first(), t.title);
}

void TextsTest::textMatchesItsFigures_data()
{
    // Each text's figures and title are in the list of the test kit.
    QTest::addColumn<int>("n");
    for (int n = 1; n <= int(TextPanels().size()); ++n)
        QTest::newRow(qPrintable(TextPanels()[n - 1].file)) << n;
}

void TextsTest::textMatchesItsFigures()
{
    QFETCH(int, n);
    const TextPanel& t = TextPanels()[n - 1];
    const QString& title = t.title;

    QFile file(t.Resource());
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QByteArray raw = file.readAll();

    // CR LF only, the last line too.
    QVERIFY(raw.endsWith("\r\n"));
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\r')
            QVERIFY2(i + 1 < raw.size() && raw[i + 1] == '\n', qPrintable(QStringLiteral("lone CR at byte %1").arg(i)));
        if (raw[i] == '\n')
            QVERIFY2(i > 0 && raw[i - 1] == '\r', qPrintable(QStringLiteral("lone LF at byte %1").arg(i)));
    }

    QStringDecoder decode("windows-1251");
    QVERIFY(decode.isValid());
    const QString text = decode(raw);
    QVERIFY(!decode.hasError());
    const QStringList stored = text.chopped(2).split(QStringLiteral("\r\n"));

    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QString& line = stored[i];
        const QString where = QStringLiteral("line %1").arg(i + 1);
        for (QChar c : line)
            QVERIFY2(c.category() != QChar::Other_Control && c != QChar::ReplacementCharacter,
                     qPrintable(where + QStringLiteral(": U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0'))));
        QVERIFY2(!line.endsWith(QLatin1String("  ")), qPrintable(where + QStringLiteral(" ends in several spaces")));
        QVERIFY2(line.isEmpty() || !line.trimmed().isEmpty(), qPrintable(where + QStringLiteral(" is spaces only")));
    }
    // Texts 1 and 5 close with an empty stored line.
    QVERIFY(SameFigures(stored, {title, t.lines, t.emptyLines, t.longest, t.characters, t.trailingSpace, t.endsEmpty}));

    // The program reads the same lines into the panel's memo.
    QCOMPARE(GalleryText(n), stored);
    QCOMPARE(t.Memo()->Lines(), stored);

    const QString caption = t.Item()->Caption();
    QCOMPARE(caption, t.caption);
    // A screen reader knows the panel by the text's title, text 8 by its
    // menu caption. Text 6's title hides Latin look-alikes among Cyrillic
    // letters, which a reader would spell out: its panel's name is the title
    // with each read as the Cyrillic letter it stands for.
    QCOMPARE(t.Panel()->AccessibleName(), t.Spoken());
    if (n == 6) {
        QString read = title.trimmed();
        for (auto [latin, cyrillic] : {std::pair{u'C', u'С'}, {u'c', u'с'}, {u'p', u'р'}, {u'H', u'Н'}})
            read.replace(QChar(latin), QChar(cyrillic));
        QCOMPARE(t.Spoken(), read);
        for (QChar c : t.Spoken())
            QVERIFY2(c.script() != QChar::Script_Latin, qPrintable(t.Spoken()));
    }
    switch (n) {
    case 1: {
        // Title and menu caption differ in their last word only.
        QCOMPARE(stored.first(), title);
        QStringList t = title.split(u' ');
        QStringList c = caption.split(u' ');
        QVERIFY(t.takeLast() != c.takeLast());
        QCOMPARE(t, c);
        break;
    }
    case 8:
        // No title: the first line opens paragraph 1, and the menu caption
        // stands nowhere in the text.
        QVERIFY(title.isEmpty());
        QVERIFY2(stored.first().startsWith(u'1'), qPrintable(stored.first()));
        QVERIFY(!text.contains(caption));
        break;
    default:
        QCOMPARE(stored.first(), title);
        QCOMPARE(caption, title);
        break;
    }
}

QUIB_TEST_MAIN(TextsTest)
#include "tst_texts.moc"
