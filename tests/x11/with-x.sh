#!/usr/bin/env bash
# Runs one test program on a private X server with a window manager:
#   tests/x11/with-x.sh <test program> [arguments]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../e2e/lib.sh
source "$here/../e2e/lib.sh"
start_desktop
QT_QPA_PLATFORM=xcb "$@"
