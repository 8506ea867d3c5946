#!/usr/bin/env bash
# Runs one test program on a private X server with a window manager:
#   tests/x11/with-x.sh <test program> [arguments]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# lib.sh wants the run's language; the test programs choose their own
# (Russian, see QUIB_TEST_MAIN), so this one is only stated.
export E2E_LANGUAGE=ru
# shellcheck source=../e2e/lib.sh
source "$here/../e2e/lib.sh"
start_desktop
QT_QPA_PLATFORM=xcb "$@"
