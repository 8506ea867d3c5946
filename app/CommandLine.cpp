#include "app/CommandLine.h"

#include "app/QtOptions.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

enum class QtKind { Flag, Platform, File, Word };

struct QtOption {
    std::string_view name;
    QtKind kind;
};

#define QUIB_QT_OPTION_ENTRY(name, kind) QtOption{#name, QtKind::kind},
constexpr QtOption QtOptions[] = {QUIB_QT_OPTIONS(QUIB_QT_OPTION_ENTRY)};
#undef QUIB_QT_OPTION_ENTRY
#define QUIB_QT_JOINED_ENTRY(name) std::string_view(#name "="),
constexpr std::string_view QtJoinedOptions[] = {QUIB_QT_JOINED_OPTIONS(QUIB_QT_JOINED_ENTRY)};
#undef QUIB_QT_JOINED_ENTRY

// The option's name without its dashes, or nothing when it has none.
std::string_view Name(std::string_view arg)
{
    if (arg.size() < 2 || arg[0] != '-')
        return {};
    return arg.substr(arg[1] == '-' ? 2 : 1);
}

// How many arguments a Qt option takes up, counting itself (0: not Qt's).
int QtOptionLength(std::string_view arg)
{
    const std::string_view name = Name(arg);
    for (const QtOption& option : QtOptions)
        if (option.name == name)
            return option.kind == QtKind::Flag ? 1 : 2;
    for (std::string_view joined : QtJoinedOptions)
        if (name.substr(0, joined.size()) == joined)
            return 1;
    return 0;
}

// Qt's -style, which the program would override: its screens are drawn in
// the classic style of its own, the look it is made for.
bool IsStyleOption(std::string_view arg)
{
    const std::string_view name = Name(arg);
    return name == "style" || name.substr(0, 6) == "style=";
}

// An argument as it may be shown on a terminal: control characters (C0,
// DEL, C1) and bytes that are not UTF-8 as \xHH escapes, so that an
// argument cannot send escape sequences to the terminal; a backslash
// doubled, so that the escapes are unambiguous.
std::string Printable(std::string_view arg)
{
    std::string out;
    const auto escape = [&out](unsigned char byte) {
        static constexpr char Hex[] = "0123456789ABCDEF";
        out += "\\x";
        out += Hex[byte >> 4];
        out += Hex[byte & 0xF];
    };
    std::size_t at = 0;
    while (at < arg.size()) {
        const auto lead = static_cast<unsigned char>(arg[at]);
        const std::size_t length = lead < 0x80 ? 1
            : (lead >> 5) == 0x6               ? 2
            : (lead >> 4) == 0xE               ? 3
            : (lead >> 3) == 0x1E              ? 4
                                               : 0;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = length != 0 && at + length <= arg.size();
        for (std::size_t i = 1; valid && i < length; ++i) {
            const auto next = static_cast<unsigned char>(arg[at + i]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        static constexpr char32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
        valid = valid && c >= Least[length] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
        if (!valid) {
            escape(lead);
            ++at;
            continue;
        }
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
            for (std::size_t i = 0; i < length; ++i)
                escape(static_cast<unsigned char>(arg[at + i]));
        } else if (c == '\\') {
            out += "\\\\";
        } else {
            out.append(arg.substr(at, length));
        }
        at += length;
    }
    return out;
}

// A name in a message on the terminal, between ASCII apostrophes as GNU
// programs put it (the screens' messages use the language's own quotation
// marks: shell/Quoted.h).
std::string InApostrophes(std::string_view s)
{
    return "'" + Printable(s) + "'";
}

// The languages there are, as --language takes them: "ru, en".
std::string Languages()
{
    return Language::Available().join(QStringLiteral(", ")).toStdString();
}

CommandLine WrongUsage(std::string fault)
{
    CommandLine line;
    line.action = CommandLine::Wrong;
    line.fault = std::move(fault);
    return line;
}

} // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv)
{
    // Read in order, as GNU programs do: the first --help or --version
    // answers at once, unless an argument before it was already found wrong.
    // A pass-word command and a launch state clash only once every argument
    // is read, so --help after both of them still answers.
    CommandLine line;
    std::string_view command; // --set-password or --reset-password, as given
    std::string_view launch; // --minimized or --maximized, as given
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-")
            return WrongUsage("extra operand " + InApostrophes(arg));
        if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            line.action = CommandLine::Help;
            return line;
        } else if (arg == "--version" || arg == "-v") {
            line.action = CommandLine::Version;
            return line;
        } else if (arg == "--minimized" || arg == "--maximized") {
            if (!launch.empty() && launch != arg)
                return WrongUsage("options " + InApostrophes(launch) + " and " + InApostrophes(arg)
                                  + " exclude each other");
            launch = arg;
            line.launchState = arg == "--minimized" ? wsMinimized : wsMaximized;
        } else if (arg == "--set-password" || arg == "--reset-password") {
            if (!command.empty() && command != arg)
                return WrongUsage("options " + InApostrophes(command) + " and " + InApostrophes(arg)
                                  + " exclude each other");
            command = arg;
            line.action = arg == "--set-password" ? CommandLine::SetPassword : CommandLine::ResetPassword;
        } else if (IsStyleOption(arg)) {
            return WrongUsage("option " + InApostrophes(arg)
                              + " is not taken: Quib draws its screens in a classic style of its own");
        } else if (arg == "--language" || arg.substr(0, 11) == "--language=") {
            std::string_view code;
            if (arg.size() > 10) {
                code = arg.substr(11);
            } else if (i + 1 < argc) {
                code = argv[++i];
            } else {
                return WrongUsage("option '--language' requires an argument");
            }
            line.language = code;
            if (!Language::IsAvailable(QString::fromStdString(line.language)))
                return WrongUsage("unknown language " + InApostrophes(code)
                                  + " for '--language'; the languages are: " + Languages());
        } else if (const int length = QtOptionLength(arg)) {
            if (i + length > argc)
                return WrongUsage("option " + InApostrophes(arg) + " requires an argument");
            i += length - 1;
        } else {
            return WrongUsage("unrecognized option " + InApostrophes(arg));
        }
    }
    // A pass-word command starts nothing, so there is no screen to show.
    if (!command.empty() && !launch.empty())
        return WrongUsage("options " + InApostrophes(command) + " and " + InApostrophes(launch)
                          + " exclude each other");
    return line;
}

namespace {

// The exit code once `what` went to standard output: 1, with a message,
// when it could not be written (a full disk, a closed pipe).
int Written(const char* what)
{
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return 0;
    const int error = errno;
    std::fprintf(stderr, "quib: cannot write %s: %s\n", what, std::strerror(error));
    return 1;
}

} // namespace

int PrintHelp()
{
    std::fputs("Usage: quib [OPTION]... [QT-OPTION]...\n"
               "Start Quib: a splash picture, a gate that asks for the password, a welcome\n"
               "hall, a gallery of funny texts and a picture menu, in Russian or English.\n"
               "\n"
               "      --minimized       start as the taskbar entry alone\n"
               "      --maximized       show the first screen maximised\n"
               "      --language=LANG   speak LANG: ru (Russian) or en (English); without\n"
               "                          it, the first of the user's languages (LANGUAGE,\n"
               "                          LC_ALL, LC_MESSAGES, LANG) that Quib speaks,\n"
               "                          Russian in the C locale, else English\n"
               "      --set-password    choose the gate's password and exit; it is asked\n"
               "                          for twice on a terminal, or read as one line\n"
               "                          from standard input\n"
               "      --reset-password  give the gate back its shipped password and exit\n"
               "  -h, --help            show this help and exit\n"
               "  -v, --version         show the version and exit\n"
               "\n"
               "Qt's standard options are taken as well, such as -platform NAME and\n"
               "-display DISPLAY.\n"
               "\n"
               "The password's hash is kept in $XDG_CONFIG_HOME/Quib/Quib.ini\n"
               "(~/.config/Quib/Quib.ini when XDG_CONFIG_HOME is not set).\n"
               "\n"
               "Exit status: 0 on success, 1 when something failed, 2 for a wrong\n"
               "command line.\n",
               stdout);
    return Written("the help");
}

int PrintVersion()
{
    std::fputs("Quib " QUIB_VERSION "\n"
               "Licensed under the GNU General Public License, version 3 or later.\n",
               stdout);
    return Written("the version");
}

int ReportWrongUsage(const std::string& fault)
{
    std::fprintf(stderr, "quib: %s\nTry 'quib --help' for more information.\n", fault.c_str());
    return 2;
}
