#include "shell/Language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace Language {

namespace {

QString current = Russian;
std::unique_ptr<QTranslator> translator;

QString TranslationFile(const QString& code)
{
    return QStringLiteral(":/i18n/quib_%1.qm").arg(code);
}

} // namespace

QStringList Available()
{
    QStringList codes;
    for (const QString& file : QDir(QStringLiteral(":/i18n")).entryList({QStringLiteral("quib_*.qm")}, QDir::Files))
        codes << file.mid(5, file.size() - 8);
    codes.sort();
    codes.prepend(Russian);
    return codes;
}

bool IsAvailable(const QString& code)
{
    return code == Russian || (!code.isEmpty() && QFile::exists(TranslationFile(code)));
}

QString Choose(const QString& chosen, const QStringList& uiLanguages)
{
    if (!chosen.isEmpty())
        return chosen;
    for (const QString& name : uiLanguages) {
        // "C" and "POSIX" stand for no language at all: the program as it
        // always was.
        if (name == QLatin1String("C") || name == QLatin1String("POSIX"))
            return Russian;
        // One the program does not have: the next the user reads.
        const QString code = QLocale::languageToCode(QLocale(name).language());
        if (IsAvailable(code))
            return code;
    }
    return IsAvailable(Fallback) ? Fallback : Russian;
}

void Use(const QString& code)
{
    if (translator) {
        QCoreApplication::removeTranslator(translator.get());
        translator.reset();
    }
    current = code;
    // The resources pick a file's twin by the default locale, which would
    // otherwise be the process's own and may name another language than the
    // one chosen (LANGUAGE=en leaves it at C).
    QLocale::setDefault(QLocale(code));
    if (code == Russian)
        return;
    auto t = std::make_unique<QTranslator>();
    if (t->load(TranslationFile(code)) && QCoreApplication::installTranslator(t.get()))
        translator = std::move(t);
}

QString Current()
{
    return current;
}

bool Translating()
{
    return translator != nullptr;
}

QString Translate(const char* context, const QString& text)
{
    if (!translator || text.isEmpty())
        return text;
    return QCoreApplication::translate(context, text.toUtf8().constData());
}

QString Translate(const QString& context, const QString& text)
{
    if (!translator || text.isEmpty())
        return text;
    return QCoreApplication::translate(context.toUtf8().constData(), text.toUtf8().constData());
}

} // namespace Language
