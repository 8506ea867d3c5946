#!/usr/bin/env bash
# The Orca walk of test_orca.sh in the English edition: the same keys, the
# English words.
exec bash "$(dirname "$(readlink -f "$0")")/test_orca.sh" "$1" en
