#!/usr/bin/env bash
# Prepares a private Wine folder and keeps one wineserver running for it, so that the many test
# programs that follow start quickly (each start would otherwise launch and end a wineserver):
#
#   tools/windows/wine-prefix.sh start <folder>   # makes the folder on first use, starts the server
#   tools/windows/wine-prefix.sh stop <folder>    # ends the server
set -euo pipefail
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
  *) echo "usage: $0 start|stop <folder>" >&2; exit 2 ;;
esac
