#include "app/CommandLine.h"
#include "app/GraphicalSession.h"
#include "app/PasswordCommands.h"
#include "screens/Screens.h"
#include "shell/Accessibility.h"
#include "shell/Application.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char* argv[])
{
    const CommandLine command = ParseCommandLine(argc, argv);
    switch (command.action) {
    case CommandLine::Help: return PrintHelp();
    case CommandLine::Version: return PrintVersion();
    case CommandLine::Wrong: return ReportWrongUsage(command.fault);
    case CommandLine::SetPassword: return SetPassword();
    case CommandLine::ResetPassword: return ResetPassword();
    case CommandLine::Start: break;
    }

    // The screens stand at fixed desktop positions, which a Wayland session
    // does not let a program choose; XWayland does, unless the user picked a
    // platform of their own.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    if (!GraphicalSessionAvailable(argc, argv))
        return 1;
    QApplication platform(argc, argv);
    GraphicalSessionOpened();
    // One choice for the whole run, made before anything is shown or read.
    Language::Use(Language::Choose(QString::fromStdString(command.language), QLocale::system().uiLanguages()));
    Application->Initialize();
    InstallAccessibility();
    Application->SetTitle(QStringLiteral("Quib"));
    Application->SetLaunchState(command.launchState);
    CreateForms();
    return Application->Run();
}
