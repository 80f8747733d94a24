#!/bin/sh
# The cross-built headless tests under Wine, with no display: they draw
# nothing and open no window.
#
#   wine_unit_tests.sh WINDOWS_BUILD
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
tests="$build/tests/windows/quorvex_windows_tests.exe"
[ -f "$tests" ] || { echo "wine_unit_tests: $tests does not exist: run make windows-tests" >&2; exit 1; }
# A Wine server left from another run may hold another display.
"$here/wine.sh" "$build" wineserver -k 2>/dev/null || true
status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$here/wine.sh" "$build" wine "$tests" || status=$?
"$here/wine.sh" "$build" wineserver -k 2>/dev/null || true
exit "$status"
