#!/usr/bin/env bash
# usage: tools/windows/check-exports.sh x86_64-w64-mingw32|i686-w64-mingw32 FILE ENTRY...
#
# Checks a Windows deliverable: it exports exactly the given entry points, and imports only DLLs
# that every Windows has (the C and C++ runtimes are linked in, so no MinGW DLL may be needed).
#
#   -h, --help  show this text
#
# Example:
#   tools/windows/check-exports.sh x86_64-w64-mingw32 build/win64/formats/clap/Sheercut.clap clap_entry clap_factory
#
# Exit codes: 0 as expected; 1 other exports or a DLL that Windows lacks; 2 bad usage.
set -euo pipefail
. "$(dirname "$0")/../common.sh"
case ${1:-} in
  x86_64-w64-mingw32 | i686-w64-mingw32) [ $# -ge 3 ] || usage_error "FILE and at least one ENTRY expected" ;;
  "") usage_error "the target, FILE and ENTRY... expected" ;;
  *) help_or_unknown "$1" ;;
esac
triple=$1
file=$2
shift 2
dump=$("$triple-objdump" -p "$file")
exports=$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<< "$dump" | awk '/\[/ && !/Ordinal/ { print $NF }' | sort)
expected=$(printf '%s\n' "$@" | sort)
if [ "$exports" != "$expected" ]; then
  echo "$file exports:" $exports "- expected:" $expected >&2
  exit 1
fi
system='^(kernel32|user32|gdi32|msimg32|advapi32|shell32|ole32|oleaut32|comdlg32|comctl32|msvcrt|ws2_32|bcrypt|crypt32|secur32|wldap32|imm32|winmm|uxtheme|dwmapi|shcore)\.dll$'
while read -r dll; do
  if ! grep -qiE "$system" <<< "$dll"; then
    echo "$file needs $dll beside it" >&2
    exit 1
  fi
done < <(awk '/DLL Name:/ { print $3 }' <<< "$dump")
echo "$(basename "$file"): exports $(echo $exports), system DLLs only"
