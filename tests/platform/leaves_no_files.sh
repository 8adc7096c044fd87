#!/bin/sh
# leaves_no_files.sh TESTS FILTER: the tests FILTER names, run with a
# temporary folder of their own, pass and leave nothing in it.
set -eu
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
TEST_TMPDIR="$folder/" "$1" --gtest_filter="$2" >/dev/null
left=$(ls -A "$folder")
[ -z "$left" ] || { echo "left in the temporary folder: $left" >&2; exit 1; }
