#pragma once
// The command line, read before the platform starts, so that --help,
// --version and a wrong option are answered on a machine without a display.
// Qt's own options (-platform, -display..., listed in app/QtOptions.h) are let
// through for Qt to take when it starts; -style is refused, since the
// program would override it.

#include "shell/Application.h"
#include "shell/Language.h"

#include <string>

struct CommandLine {
    enum Action { Start, Help, Version, SetPassword, ResetPassword, Wrong };
    Action action = Start;
    // For Start: how the main screen is first shown.
    TWindowState launchState = wsNormal;
    // For Start: the language --language chose (a code), or empty.
    std::string language;
    // For Wrong: the one line that names the fault.
    std::string fault;
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

// What each action prints; each returns the process's exit code.
int PrintHelp();
int PrintVersion();
int ReportWrongUsage(const std::string& fault);
