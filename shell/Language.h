#pragma once
// The language the program speaks. The designer's Russian is the source:
// layouts and messages keep it as written, and in Russian (or the C locale)
// nothing is translated at all. Every other language is a Qt translation
// compiled into the program (translations/quib_<code>.ts, built into
// :/i18n/quib_<code>.qm), and the files that differ by language (texts,
// pictures with words) come from the resources' twins for it
// (assets/<kind>/<code>/). Adding a translation adds a language: nothing
// here names any but Russian and the fallback.

#include <QString>
#include <QStringList>

namespace Language {

// The designer's own language, spoken without a translator.
inline const QString Russian = QStringLiteral("ru");
// Spoken to a user who reads none of the program's languages.
inline const QString Fallback = QStringLiteral("en");

// The codes of the languages there are: Russian, then each translation's.
QStringList Available();
bool IsAvailable(const QString& code);

// The command line's choice when there is one (not empty); otherwise the
// first of the user's languages (most preferred first, as
// QLocale::uiLanguages() gives them) that the program has, the C locale
// counting as Russian; the fallback when it has none of them.
QString Choose(const QString& chosen, const QStringList& uiLanguages);

// Makes `code` the language spoken from now on: installs its translator
// (none for Russian; a previous one is removed) and makes the resource
// system hand out that language's twin of a file. Before the first screen is
// built.
void Use(const QString& code);
QString Current();
// Whether a translator is installed.
bool Translating();

// `text` in the current language, looked up under `context` (the screen's
// name for a layout's strings); unchanged when nothing is translated.
QString Translate(const char* context, const QString& text);
QString Translate(const QString& context, const QString& text);

} // namespace Language
