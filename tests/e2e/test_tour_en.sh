#!/usr/bin/env bash
# The tour of test_tour.sh in the English edition: the same walk, the English
# titles; its screenshots in e2e-shots/en/.
exec bash "$(dirname "$(readlink -f "$0")")/test_tour.sh" "$1" en
