// Every string the code marks for translation has a finished translation in
// every translations/quib_<code>.ts: the files are brought up to date from the
// code here, as `make translations` does (in a copy), so a string added to
// the code without a translation fails as surely as one left unfinished in
// Qt Linguist. A translation keeps its source's placeholders (%1, %2...) and
// the spaces at its ends, which join a memo's lines and a message's parts;
// the English one holds no Russian letter.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// One entry of a .ts file. `ReadTs` fills one for each `<translation>` element it reads, and
// `everyStringIsTranslated` judges each on its own.
struct Message {
    QString context;
    QString source;
    QString translation;
    QString type; // "unfinished", "vanished", "obsolete", or empty when finished
};

// Reads the file in one forward pass. `error` is written only on failure, so the caller must pass
// it in empty. An unopenable file gives an empty list; malformed XML gives the messages read up to
// that point.
QList<Message> ReadTs(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return {};
    }
    QList<Message> out;
    // Outlives the single message: a context's name comes once, before its messages, and is copied
    // into each of them.
    QString context;
    QXmlStreamReader xml(&file);
    Message m;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            // Starting afresh keeps the source or type of the message before from leaking into
            // this one.
            m = Message{context, {}, {}, {}};
        } else if (xml.name() == QLatin1String("source")) {
            m.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // The attributes have to be read first: `readElementText()` moves the reader on to the
            // end tag, which has none.
            m.type = xml.attributes().value(QLatin1String("type")).toString();
            // Takes plain text only. A child element inside, such as a plural form, raises a
            // reader error, which ends the loop and is reported below.
            m.translation = xml.readElementText();
            out << m;
        }
    }
    if (xml.hasError())
        *error = xml.errorString();
    return out;
}

// Sorted, since a translation may reorder its placeholders: "%2 of %1" and "%1: %2" both give %1,
// %2. Repeats count, so "%1 %1" does not match "%1", and "%L1" differs from "%1".
QStringList Placeholders(const QString& s)
{
    static const QRegularExpression placeholder(QStringLiteral("%L?\\d+"));
    QStringList out;
    for (auto it = placeholder.globalMatch(s); it.hasNext();)
        out << it.next().captured();
    out.sort();
    return out;
}

// The bar keeps the two ends apart: " a" gives " |" while "a " gives "| ". Tabs and line breaks
// count as well as spaces.
QString Ends(const QString& s)
{
    static const QRegularExpression lead(QStringLiteral("^\\s*"));
    static const QRegularExpression trail(QStringLiteral("\\s*$"));
    return lead.match(s).captured() + QLatin1Char('|') + trail.match(s).captured();
}

} // namespace

class TranslationsTest : public QObject {
    Q_OBJECT
private slots:
    void everyStringIsTranslated_data()
    {
        QTest::addColumn<QString>("ts");
        const QDir dir(QStringLiteral(QUIB_SOURCE_DIR "/translations"));
        const QStringList files = dir.entryList({QStringLiteral("quib_*.ts")}, QDir::Files);
        // A wrong directory would otherwise give no rows, and so nothing to check.
        QVERIFY(files.contains(QStringLiteral("quib_en.ts")));
        for (const QString& f : files)
            QTest::newRow(qPrintable(f)) << dir.filePath(f);
    }
    void everyStringIsTranslated()
    {
        QFETCH(QString, ts);
        QTemporaryDir work;
        const QString copy = work.filePath(QFileInfo(ts).fileName());
        QVERIFY(QFile::copy(ts, copy));
        QProcess lupdate;
        // The source directories below are given relative to this one.
        lupdate.setWorkingDirectory(QStringLiteral(QUIB_SOURCE_DIR));
        // `lupdate` rewrites the file it is given, hence the copy. New strings arrive marked
        // unfinished; `-no-obsolete` drops those gone from the code, which would otherwise be
        // reported through their type.
        lupdate.start(QStringLiteral(QUIB_LUPDATE),
                      {QStringLiteral("screens"), QStringLiteral("shell"), QStringLiteral("sound"),
                       QStringLiteral("settings"), QStringLiteral("-source-language"), QStringLiteral("ru_RU"),
                       QStringLiteral("-locations"), QStringLiteral("none"), QStringLiteral("-no-obsolete"),
                       QStringLiteral("-silent"), QStringLiteral("-ts"), copy});
        // Also false if the program could not be started.
        QVERIFY(lupdate.waitForFinished(120000));
        QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0,
                 lupdate.readAllStandardError().constData());

        QString error;
        const QList<Message> messages = ReadTs(copy, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Guards against a scan that found next to nothing, which would leave the loop below
        // little to fault.
        QVERIFY(messages.size() > 50);
        const bool english = ts.endsWith(QLatin1String("_en.ts"));
        static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{052F}]"));
        QStringList faults;
        // Faults are gathered so that one run lists them all, at most one per message: the later
        // comparisons mean something only once a finished translation exists.
        for (const Message& m : messages) {
            const QString where = m.context + QStringLiteral(": \"") + m.source + QStringLiteral("\" ");
            if (!m.type.isEmpty() || m.translation.isEmpty())
                faults << where + QStringLiteral("has no finished translation")
                              + (m.type.isEmpty() ? QString() : QStringLiteral(" (") + m.type + QLatin1Char(')'));
            else if (Placeholders(m.translation) != Placeholders(m.source))
                faults << where + QStringLiteral("and its translation differ in placeholders");
            else if (Ends(m.translation) != Ends(m.source))
                faults << where + QStringLiteral("and its translation differ in the spaces at their ends");
            else if (english && m.translation.contains(cyrillic))
                faults << where + QStringLiteral("is translated with Russian letters");
        }
        QVERIFY2(faults.isEmpty(),
                 qPrintable(faults.join(QLatin1Char('\n'))
                            + QStringLiteral("\n(run `make translations`, then finish them in Qt Linguist)")));
    }
};

// No display is needed: only files and a child process are used.
QTEST_GUILESS_MAIN(TranslationsTest)
#include "tst_translations.moc"
