#!/usr/bin/env bash
# Runs a Windows program under Debian's wine64, as the tests do: wine-run.sh PROGRAM.exe [ARGS...]
#
# WINEPREFIX must name the build's own Wine folder (never the user's): tools/windows/wine-prefix.sh
# makes it and starts one lasting wineserver for it. The crash dialog (winedbg) is switched off, so
# that a crash ends the program with a failing exit code instead of waiting for a debugger, and
# Wine asks for no Mono or Gecko.
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX must name the Wine folder of the build}"
export WINEPREFIX
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="winedbg.exe=d;mscoree=d;mshtml=d${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
exec /usr/lib/wine/wine64 "$@"
