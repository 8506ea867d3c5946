#include "app/GraphicalSession.h"

#include <QString>
#include <QtGlobal>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <xcb/xcb.h>

namespace {

// Time for an X server to answer a new client: a server across a slow
// network link answers within a second or two.
constexpr std::chrono::seconds AnswerTime{10};

// The last value given to a Qt option that takes one (-platform, -display),
// written with one dash or two, as Qt reads it; null if none was given.
const char* QtOptionValue(int argc, const char* const* argv, std::string_view name)
{
    const char* value = nullptr;
    for (int i = 1; i + 1 < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg.substr(0, 2) == "--")
            arg.remove_prefix(1);
        if (arg.size() == name.size() + 1 && arg[0] == '-' && arg.substr(1) == name)
            value = argv[++i];
    }
    return value;
}

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The platforms Qt tries, in order, separated by ";": the command line's
// -platform, else QT_QPA_PLATFORM, else Qt's own choice, Wayland first on a
// Wayland session, then X11 (Debian's Qt has X11 as its default).
std::string Platforms(int argc, const char* const* argv)
{
    if (const char* given = QtOptionValue(argc, argv, "platform"))
        return given;
    if (std::string chosen = Environment("QT_QPA_PLATFORM"); !chosen.empty())
        return chosen;
    if (std::getenv("WAYLAND_DISPLAY") || Environment("XDG_SESSION_TYPE") == "wayland")
        return "wayland;xcb";
    return "xcb";
}

// The plugin a platform's name stands for, without its options ("xcb:x=y").
bool IsX11Alone(const std::string& platforms)
{
    return platforms.find(';') == std::string::npos && platforms.substr(0, platforms.find(':')) == "xcb";
}

enum class Answer { Connected, Refused, Silent };

// Opens and closes one connection to the X display `name`, on a thread of
// its own: a server that accepts the connection and then says nothing would
// hold the caller for ever.
Answer TryXDisplay(const std::string& name)
{
    struct Attempt {
        std::mutex lock;
        std::condition_variable done;
        bool finished = false;
        bool failed = false;
    };
    auto attempt = std::make_shared<Attempt>();
    std::thread([attempt, name] {
        xcb_connection_t* c = xcb_connect(name.c_str(), nullptr);
        const bool failed = xcb_connection_has_error(c) != 0;
        xcb_disconnect(c);
        std::lock_guard hold(attempt->lock);
        attempt->finished = true;
        attempt->failed = failed;
        attempt->done.notify_one();
    }).detach();
    std::unique_lock hold(attempt->lock);
    if (!attempt->done.wait_for(hold, AnswerTime, [&attempt] { return attempt->finished; }))
        return Answer::Silent;
    return attempt->failed ? Answer::Refused : Answer::Connected;
}

std::string Named(const std::string& value)
{
    return value.empty() ? std::string("not set") : "'" + value + "'";
}

// What the platform is told to open, for the message when it cannot.
std::string Tried;

void ReportNoSession(const std::string& what)
{
    std::fprintf(stderr, "quib: Quib needs a graphical session (a desktop), but %s.\n", what.c_str());
    std::fflush(stderr);
}

QtMessageHandler qtHandler = nullptr;

// Qt's own verdict when no platform starts is a fatal message, an abort and
// the advice to reinstall the program: said plainly instead, and the process
// ends with exit code 1, as there is nothing to clean up yet.
void OnPlatformMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin"))) {
        ReportNoSession("Qt could not open one (" + Tried + ")");
        std::_Exit(1);
    }
    if (qtHandler)
        qtHandler(type, context, text);
}

} // namespace

bool GraphicalSessionAvailable(int argc, const char* const* argv)
{
    const std::string platforms = Platforms(argc, argv);
    const char* displayOption = QtOptionValue(argc, argv, "display");
    const std::string display = displayOption ? displayOption : Environment("DISPLAY");
    if (IsX11Alone(platforms)) {
        if (display.empty()) {
            ReportNoSession("no X display is set (DISPLAY is empty)");
            return false;
        }
        switch (TryXDisplay(display)) {
        case Answer::Connected: break;
        case Answer::Refused: ReportNoSession("the X display '" + display + "' cannot be reached"); return false;
        case Answer::Silent: ReportNoSession("the X display '" + display + "' does not answer"); return false;
        }
    }
    Tried = "platform " + Named(platforms);
    if (platforms.find("wayland") != std::string::npos)
        Tried += ", Wayland display " + Named(Environment("WAYLAND_DISPLAY"));
    if (platforms.find("xcb") != std::string::npos)
        Tried += ", X display " + Named(display);
    qtHandler = qInstallMessageHandler(OnPlatformMessage);
    return true;
}

void GraphicalSessionOpened()
{
    qInstallMessageHandler(qtHandler);
}
