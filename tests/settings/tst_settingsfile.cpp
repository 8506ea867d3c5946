// The one-line edits of a settings file: which line is the key as Qt's INI
// reader sees it, where a new one goes, and that everything else stays byte
// for byte. Each result is also read back with Qt's reader: the key has its
// new value (or none), every other setting the value it had.

#include "settings/GatePassword.h"
#include "settings/SettingsFile.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Values = QMap<QString, QVariant>;

Values Read(const QTemporaryDir& dir, const QString& name, const QByteArray& text)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(text);
    f.close();
    QSettings settings(path, QSettings::IniFormat);
    Values values;
    for (const QString& key : settings.allKeys())
        values.insert(key, settings.value(key));
    return values;
}

} // namespace

class SettingsFileTest : public QObject {
    Q_OBJECT

private slots:
    void edits_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("set"); // with GatePassword set to "H"
        QTest::addColumn<QByteArray>("removed"); // without GatePassword
        QTest::newRow("empty") << QByteArray() << QByteArray("[General]\nGatePassword=\"H\"\n") << QByteArray();
        QTest::newRow("beside another key")
            << QByteArray("[General]\nVolume=3\n") << QByteArray("[General]\nGatePassword=\"H\"\nVolume=3\n")
            << QByteArray("[General]\nVolume=3\n");
        QTest::newRow("another group only, no last line end")
            << QByteArray("[Sound]\nMuted=true") << QByteArray("[General]\nGatePassword=\"H\"\n\n[Sound]\nMuted=true")
            << QByteArray("[Sound]\nMuted=true");
        QTest::newRow("before any group; the same key in another group")
            << QByteArray("; note\nGatePassword=old\n[Sound]\nGatePassword=other\n")
            << QByteArray("; note\nGatePassword=\"H\"\n[Sound]\nGatePassword=other\n")
            << QByteArray("; note\n[Sound]\nGatePassword=other\n");
        QTest::newRow("group name in small letters, spaces around")
            << QByteArray("[general]\n  GatePassword = old  \n") << QByteArray("[general]\nGatePassword=\"H\"\n")
            << QByteArray("[general]\n");
        QTest::newRow("CR LF") << QByteArray("[General]\r\nVolume=3\r\n")
                               << QByteArray("[General]\r\nGatePassword=\"H\"\r\nVolume=3\r\n")
                               << QByteArray("[General]\r\nVolume=3\r\n");
        QTest::newRow("twice") << QByteArray("[General]\nGatePassword=a\nX=1\nGatePassword=b\n")
                               << QByteArray("[General]\nGatePassword=\"H\"\nX=1\n") << QByteArray("[General]\nX=1\n");
        QTest::newRow("a group named General, not the general group")
            << QByteArray("[%General]\nGatePassword=x\n")
            << QByteArray("[General]\nGatePassword=\"H\"\n\n[%General]\nGatePassword=x\n")
            << QByteArray("[%General]\nGatePassword=x\n");
        QTest::newRow("value going on in the next line")
            << QByteArray("[General]\nGatePassword=a\\\nb\nVolume=3\n")
            << QByteArray("[General]\nGatePassword=\"H\"\nVolume=3\n") << QByteArray("[General]\nVolume=3\n");
        QTest::newRow("a key that only begins alike")
            << QByteArray("[General]\nGatePasswordOld=1\n")
            << QByteArray("[General]\nGatePassword=\"H\"\nGatePasswordOld=1\n")
            << QByteArray("[General]\nGatePasswordOld=1\n");
    }
    void edits()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, set);
        QFETCH(QByteArray, removed);
        const QString key = QStringLiteral("GatePassword");
        QCOMPARE(SettingsFile::WithValue(text, key, "H"), set);
        QCOMPARE(SettingsFile::WithoutKey(text, key), removed);

        QTemporaryDir dir;
        Values before = Read(dir, QStringLiteral("before.ini"), text);
        Values afterSet = Read(dir, QStringLiteral("set.ini"), set);
        const Values afterRemove = Read(dir, QStringLiteral("removed.ini"), removed);
        QCOMPARE(afterSet.value(key).toString(), QStringLiteral("H"));
        afterSet.remove(key);
        before.remove(key);
        QCOMPARE(afterSet, before);
        QCOMPARE(afterRemove, before);
    }

    // The pass-word commands find the file without a QSettings (which would
    // read it); the gate reads it with one. Both must name the same file.
    void theCommandsEditTheFileTheGateReads()
    {
        QVERIFY(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
        QCOMPARE(TGatePassword::SettingsFile(),
                 QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quib"), QStringLiteral("Quib"))
                     .fileName());
    }
};

QTEST_GUILESS_MAIN(SettingsFileTest)
#include "tst_settingsfile.moc"
