#!/usr/bin/env bash
# Checks a Windows deliverable: it exports exactly the given entry points, and imports only DLLs
# that every Windows has (the C and C++ runtimes are linked in, so no MinGW DLL may be needed).
#
#   tools/windows/check-exports.sh <x86_64|i686>-w64-mingw32 FILE ENTRY...
set -euo pipefail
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
