#pragma once
// Qt's own options, each written with one dash or two, which the command
// line lets through for Qt to take when its platform starts. Some apply to
// the X11 platform only (-display, -geometry, -title, -icon, -name, -visual,
// -nograb, -dograb); Qt leaves them unused elsewhere, and so do we.
//
// The one list: the bash completion is made from these lines when the
// program is built (packaging/CMakeLists.txt reads them), so keep each entry
// on a line of its own, as `X(name, Kind)`. Kind says what follows it:
//   Flag      nothing
//   Platform  the name of a Qt platform plugin
//   File      a file or folder
//   Word      any other value
// clang-format off
#define QUIB_QT_OPTIONS(X) \
    X(platform, Platform) \
    X(platformpluginpath, File) \
    X(platformtheme, Word) \
    X(plugin, Word) \
    X(qwindowgeometry, Word) \
    X(qwindowtitle, Word) \
    X(qwindowicon, File) \
    X(session, Word) \
    X(stylesheet, File) \
    X(qmljsdebugger, Word) \
    X(display, Word) \
    X(geometry, Word) \
    X(title, Word) \
    X(icon, File) \
    X(name, Word) \
    X(visual, Word) \
    X(reverse, Flag) \
    X(testability, Flag) \
    X(widgetcount, Flag) \
    X(qdevel, Flag) \
    X(qdebug, Flag) \
    X(nograb, Flag) \
    X(dograb, Flag)

// Those that also take their value after "=", in the same argument.
#define QUIB_QT_JOINED_OPTIONS(X) \
    X(stylesheet) \
    X(qmljsdebugger)
// clang-format on
