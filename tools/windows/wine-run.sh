#!/usr/bin/env bash
# usage: WINEPREFIX=FOLDER tools/windows/wine-run.sh PROGRAM.exe [ARGS...]
#
# Runs a Windows program under Debian's wine64, as the tests do. WINEPREFIX must name the build's
# own Wine folder (never the user's): tools/windows/wine-prefix.sh makes it and starts one lasting
# wineserver for it. The crash dialog (winedbg) is switched off, so that a crash ends the program
# with a failing exit code instead of waiting for a debugger, and Wine asks for no Mono or Gecko.
#
#   PROGRAM.exe  the Windows program, given ARGS
#   -h, --help   show this text
#
# Example:
#   WINEPREFIX=$PWD/build/win64/wine tools/windows/wine-run.sh build/win64/tools/host/sheercut-host.exe --help
#
# Exit codes: the program's; 2 bad usage.
set -euo pipefail
. "$(dirname "$0")/../common.sh"
case ${1:-} in
  "") usage_error "no program given" ;;
  -*) help_or_unknown "$1" ;;
esac
[ -n "${WINEPREFIX:-}" ] || usage_error "WINEPREFIX must name the Wine folder of the build"
export WINEPREFIX
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="winedbg.exe=d;mscoree=d;mshtml=d${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
exec /usr/lib/wine/wine64 "$@"
