#!/usr/bin/env bash
# usage: tools/tinyxml-source.sh FOLDER
#
# Unpacks Debian's own source package of TinyXML (with Debian's patches applied) into FOLDER, so
# that a fuzzing build can compile the parser with the sanitizers and coverage instead of linking
# the uninstrumented system library (the fuzzing build runs it). Adds a deb-src entry for the
# Debian archive when apt has none (needs root, or sudo). Prints the folder that holds tinyxml.cpp.
#
#   -h, --help  show this text
#
# Example:
#   tools/tinyxml-source.sh build/fuzz/tinyxml-src
#
# Exit codes: 0 unpacked (or there already); 1 apt-get failed or no sources came; 2 bad usage.
set -euo pipefail
. "$(dirname "$0")/common.sh"
case ${1:-} in
  "") usage_error "no FOLDER given" ;;
  -*) help_or_unknown "$1" ;;
esac
[ $# -eq 1 ] || help_or_unknown "$2"
dest=$1
found=$(find "$dest" -maxdepth 2 -name tinyxmlparser.cpp -printf '%h\n' 2>/dev/null | head -n 1 || true)
if [ -n "$found" ]; then
  echo "$found"
  exit 0
fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
command -v dpkg-source > /dev/null || { $sudo apt-get update -qq >&2; $sudo apt-get install -y -qq dpkg-dev >&2; }

if ! apt-get source --print-uris tinyxml > /dev/null 2>&1; then
  # The archive the machine already installs from, as a source archive.
  . /etc/os-release
  uri=$(grep -hoE 'https?://[^ ]*debian[^ ]*' /etc/apt/sources.list /etc/apt/sources.list.d/* 2>/dev/null \
        | grep -v -e security -e snapshot | head -n 1 || true)
  uri=${uri:-http://deb.debian.org/debian}
  echo "Adding a deb-src entry for $uri $VERSION_CODENAME" >&2
  $sudo tee /etc/apt/sources.list.d/sheercut-deb-src.sources > /dev/null <<SOURCES
Types: deb-src
URIs: $uri
Suites: $VERSION_CODENAME
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  $sudo apt-get update -qq >&2
fi

mkdir -p "$dest"
# The version whose headers and library are installed, when the archive still has it.
version=$(dpkg-query -W -f='${source:Version}' libtinyxml-dev 2> /dev/null || true)
(cd "$dest" && { { [ -n "$version" ] && apt-get source -qq "tinyxml=$version" >&2; } || apt-get source -qq tinyxml >&2; })
found=$(find "$dest" -maxdepth 2 -name tinyxmlparser.cpp -printf '%h\n' | head -n 1)
[ -n "$found" ] || { echo "tinyxml-source.sh: no TinyXML sources in $dest" >&2; exit 1; }
echo "$found"
