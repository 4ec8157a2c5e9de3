#!/usr/bin/env bash
# usage: tools/deps.sh LIST...
#
# Installs the Debian packages of the given lists that this machine lacks, with apt-get (as root,
# or through sudo), and says which it installs; installs nothing when all are there.
#
#   LIST        build    tools/packages-build.txt: the Linux plug-ins, sheercut-host, sheercut-demo
#               windows  tools/packages-windows.txt: the Windows build, beyond the build's list
#               tests    tools/packages-tests.txt: the tests, benchmarks and fuzzing, beyond both
#   -h, --help  show this text
#
# Example:
#   tools/deps.sh build windows
#
# Exit codes: 0 every package is installed; 1 apt-get failed; 2 bad usage.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/common.sh"
lists=()
for arg in "$@"; do
  case $arg in
    build | windows | tests) lists+=("$here/packages-$arg.txt") ;;
    *) help_or_unknown "$arg" ;;
  esac
done
[ ${#lists[@]} -gt 0 ] || usage_error "no package list given"

mapfile -t wanted < <(cat "${lists[@]}" | grep -v -e '^#' -e '^[[:space:]]*$')
missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$pkg")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "All ${#wanted[@]} packages are installed."
  exit 0
fi
echo "Installing ${#missing[@]} of ${#wanted[@]} packages: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq || exit 1
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" || exit 1
