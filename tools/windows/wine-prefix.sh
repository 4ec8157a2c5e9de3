#!/usr/bin/env bash
# usage: tools/windows/wine-prefix.sh start|stop FOLDER
#
# Prepares a private Wine folder and keeps one wineserver running for it, so that the many programs
# that follow start quickly (each start would otherwise launch and end a wineserver).
#
#   start FOLDER  make the folder on first use and start its wineserver
#   stop FOLDER   end the folder's wineserver
#   -h, --help    show this text
#
# Example:
#   tools/windows/wine-prefix.sh start build/win64/wine
#
# Exit codes: 0 done; 1 Wine failed; 2 bad usage.
set -euo pipefail
. "$(dirname "$0")/../common.sh"
case ${1:-} in
  start | stop) [ $# -eq 2 ] || usage_error "$1 needs FOLDER, and nothing after it" ;;
  "") usage_error "start or stop, and FOLDER, expected" ;;
  *) help_or_unknown "$1" ;;
esac
action=$1
export WINEPREFIX=$(mkdir -p "$2" && cd "$2" && pwd)
export WINEDEBUG=-all WINEDLLOVERRIDES="winedbg.exe=d;mscoree=d;mshtml=d"
case $action in
  start)
    /usr/lib/wine/wineserver -p 2> /dev/null || true # (fails when one runs already)
    # wineboot also starts Wine's lasting service processes here, with no output of theirs tied to
    # a test program's (a test runner would wait for those pipes to close).
    if [ ! -f "$WINEPREFIX/.sheercut-ready" ]; then
      /usr/lib/wine/wine64 wineboot --init > /dev/null 2>&1 < /dev/null
      touch "$WINEPREFIX/.sheercut-ready"
    else
      /usr/lib/wine/wine64 wineboot > /dev/null 2>&1 < /dev/null
    fi
    ;;
  stop)
    /usr/lib/wine/wineserver -k 2> /dev/null || true
    ;;
esac
