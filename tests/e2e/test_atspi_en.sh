#!/usr/bin/env bash
# The screen reader's run of test_atspi.sh in the English edition: the same
# walk, the English names.
exec bash "$(dirname "$(readlink -f "$0")")/test_atspi.sh" "$1" en
