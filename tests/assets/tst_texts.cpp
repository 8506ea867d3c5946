// The eight reading-room texts as the program carries and loads them: their
// figures (the panels were laid out for them), clean Windows-1251 with CR LF
// line ends, and titles that match the gallery's menu where they must.

#include "support/Support.h"

#include "screens/Unit4.h"
#include "shell/Codepage.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

class TextsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { StartTour(); }
    void cleanupTestCase() { EndTour(); }

    void textMatchesItsFigures_data();
    void textMatchesItsFigures();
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
    try {
        Windows1251Lines(QStringLiteral(":/texts/text9.txt"));
        QFAIL("no exception");
    } catch (const Exception& e) {
        QCOMPARE(e.Message(), QStringLiteral("Text :/texts/text9.txt is missing from the program"));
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

void TextsTest::textMatchesItsFigures_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("empty");
    QTest::addColumn<int>("longest");
    QTest::addColumn<int>("characters");
    QTest::addColumn<int>("trailingSpace"); // lines ending in exactly one space
    QTest::addColumn<QString>("entry"); // the gallery menu entry that opens it
    QTest::addColumn<QString>("title"); // first line; empty: the text has none
    QTest::newRow("text1") << 1 << 186 << 44 << 59 << 6141 << 97 << "N10"
                           << "Краткий словарь программиста.";
    QTest::newRow("text2") << 2 << 218 << 1 << 67 << 12067 << 191 << "Windows951"
                           << "Как правильно мучить Windows95";
    QTest::newRow("text3") << 3 << 63 << 0 << 66 << 3471 << 53 << "Windows952"
                           << "Windows95 и секс по телефону";
    QTest::newRow("text4") << 4 << 61 << 0 << 64 << 2985 << 43 << "N11"
                           << "НАБЛЮДЕНИЕ ОПЫТНОГО ПОЛЬЗОВАТЕЛЯ.";
    QTest::newRow("text5") << 5 << 135 << 1 << 65 << 5417 << 131 << "SysOp1"
                           << "Диалог или \"Из-за чего спиваются SysOpы\"";
    QTest::newRow("text6") << 6 << 86 << 0 << 71 << 3889 << 84 << "CpHCCc1"
                           << "Единый Cтандаpт Hа Cовкового Cиcопа. ";
    QTest::newRow("text7") << 7 << 55 << 6 << 30 << 1095 << 0 << "N12"
                           << "Вредные советы";
    QTest::newRow("text8") << 8 << 72 << 14 << 62 << 3009 << 58 << "N13"
                           << "";
}

void TextsTest::textMatchesItsFigures()
{
    QFETCH(int, n);
    QFETCH(int, lines);
    QFETCH(int, empty);
    QFETCH(int, longest);
    QFETCH(int, characters);
    QFETCH(int, trailingSpace);
    QFETCH(QString, entry);
    QFETCH(QString, title);

    QFile file(QStringLiteral(":/texts/text%1.txt").arg(n));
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

    int gotEmpty = 0, gotLongest = 0, gotCharacters = 0, gotTrailing = 0;
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QString& line = stored[i];
        const QString where = QStringLiteral("line %1").arg(i + 1);
        for (QChar c : line)
            QVERIFY2(c.category() != QChar::Other_Control && c != QChar::ReplacementCharacter,
                     qPrintable(where + QStringLiteral(": U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0'))));
        QVERIFY2(!line.endsWith(QLatin1String("  ")), qPrintable(where + QStringLiteral(" ends in several spaces")));
        QVERIFY2(line.isEmpty() || !line.trimmed().isEmpty(), qPrintable(where + QStringLiteral(" is spaces only")));
        gotEmpty += line.isEmpty();
        gotLongest = std::max(gotLongest, int(line.size()));
        gotCharacters += line.size();
        gotTrailing += line.endsWith(u' ');
    }
    QCOMPARE(stored.size(), lines);
    QCOMPARE(gotEmpty, empty);
    QCOMPARE(gotLongest, longest);
    QCOMPARE(gotCharacters, characters);
    QCOMPARE(gotTrailing, trailingSpace);
    // Texts 1 and 5 close with an empty stored line.
    QCOMPARE(stored.last().isEmpty(), n == 1 || n == 5);

    // The program reads the same lines into the panel's memo.
    QCOMPARE(GalleryText(n), stored);
    const QList<TMemo*> memos{Form4->Memo1, Form4->Memo2, Form4->Memo3, Form4->Memo4,
                              Form4->Memo5, Form4->Memo6, Form4->Memo7, Form4->Memo8};
    QCOMPARE(memos[n - 1]->Lines(), stored);

    const QString caption = Form4->MainMenu1->Find(entry)->Caption();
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
