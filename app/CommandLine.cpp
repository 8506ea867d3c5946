#include "app/CommandLine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// The options Qt 6 takes for itself when the platform starts, each written
// with one dash or two: those that take the next argument as their value,
// and those that stand alone. Some apply to the X11 platform only (-display,
// -geometry, -title, -icon, -name, -visual, -nograb, -dograb); Qt leaves
// them unused elsewhere, and so do we.
// clang-format off
constexpr std::string_view QtOptionsWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowtitle",
    "qwindowicon", "session", "style", "stylesheet", "qmljsdebugger",
    "display", "geometry", "title", "icon", "name", "visual"};
constexpr std::string_view QtFlags[] = {
    "reverse", "testability", "widgetcount", "qdevel", "qdebug",
    "nograb", "dograb"};
// clang-format on
// Those that also take their value after "=", in the same argument.
constexpr std::string_view QtOptionsWithJoinedValue[] = {"style=", "stylesheet=", "qmljsdebugger="};

template <std::size_t N>
bool OneOf(std::string_view name, const std::string_view (&names)[N])
{
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// How many arguments a Qt option takes up, counting itself (0: not Qt's).
int QtOptionLength(std::string_view arg)
{
    if (arg.size() < 2 || arg[0] != '-')
        return 0;
    std::string_view name = arg.substr(arg[1] == '-' ? 2 : 1);
    if (OneOf(name, QtFlags))
        return 1;
    if (OneOf(name, QtOptionsWithValue))
        return 2;
    for (std::string_view joined : QtOptionsWithJoinedValue)
        if (name.substr(0, joined.size()) == joined)
            return 1;
    return 0;
}

std::string Quoted(std::string_view s)
{
    return "'" + std::string(s) + "'";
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
    // Read in order, as GNU programs do: --help answers unless something
    // wrong came before it.
    CommandLine line;
    std::string_view command; // --set-password or --reset-password, as given
    std::string_view launch; // --minimized or --maximized, as given
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-")
            return WrongUsage("extra operand " + Quoted(arg));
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
                return WrongUsage("options " + Quoted(launch) + " and " + Quoted(arg) + " exclude each other");
            launch = arg;
            line.launchState = arg == "--minimized" ? wsMinimized : wsMaximized;
        } else if (arg == "--set-password" || arg == "--reset-password") {
            if (!command.empty() && command != arg)
                return WrongUsage("options " + Quoted(command) + " and " + Quoted(arg) + " exclude each other");
            command = arg;
            line.action = arg == "--set-password" ? CommandLine::SetPassword : CommandLine::ResetPassword;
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
                return WrongUsage("unknown language " + Quoted(code) + " for '--language'; the languages are: "
                                  + Languages());
        } else if (const int length = QtOptionLength(arg)) {
            if (i + length > argc)
                return WrongUsage("option " + Quoted(arg) + " requires an argument");
            i += length - 1;
        } else {
            return WrongUsage("unrecognized option " + Quoted(arg));
        }
    }
    // A pass-word command starts nothing, so there is no screen to show.
    if (!command.empty() && !launch.empty())
        return WrongUsage("options " + Quoted(command) + " and " + Quoted(launch) + " exclude each other");
    return line;
}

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
               "Qt's standard options are taken as well, such as -platform NAME,\n"
               "-display DISPLAY and -style STYLE.\n"
               "\n"
               "The password's hash is kept in $XDG_CONFIG_HOME/Quib/Quib.ini\n"
               "(~/.config/Quib/Quib.ini when XDG_CONFIG_HOME is not set).\n"
               "\n"
               "Exit status: 0 on success, 1 when something failed, 2 for a wrong\n"
               "command line.\n",
               stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

int PrintVersion()
{
    std::fputs("Quib " QUIB_VERSION "\n"
               "Licensed under the GNU General Public License, version 3 or later.\n",
               stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

int ReportWrongUsage(const std::string& fault)
{
    std::fprintf(stderr, "quib: %s\nTry 'quib --help' for more information.\n", fault.c_str());
    return 2;
}
