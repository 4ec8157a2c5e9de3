#!/usr/bin/env bash
# usage: tools/windows/build-deps.sh x86_64-w64-mingw32|i686-w64-mingw32 FOLDER [JOBS]
#
# Builds the libraries the Windows build links, from Debian's own source packages, for one
# mingw-w64 target, and installs them (static libraries, headers, pkg-config files) into FOLDER,
# with JOBS parallel jobs (default: the number of processors). tools/windows/build.sh runs it.
#
#   -h, --help  show this text
#
# Example:
#   tools/windows/build-deps.sh x86_64-w64-mingw32 build/windows-deps/x86_64-w64-mingw32 4
#
# Exit codes: 0 built (or up to date); 1 a library failed (its log is shown); 2 bad usage.
#
# TinyXML; libcurl with Windows' own TLS (Schannel), HTTP only; cairo (image and Win32 surfaces,
# FreeType fonts, PNG) with pixman, FreeType and libpng; FFTW in single precision (the spectrum
# display); and, for the 64-bit target whose tests run under Wine, libebur128 (the loudness tests'
# reference), libsndfile (the host tool's WAV files) and Google Benchmark (the benchmark that holds
# the Windows build's speed to the Linux build's). zlib is Debian's own mingw-w64 build
# (libz-mingw-w64-dev), and xsimd the headers of Debian's libxsimd-dev (SLEEF's source is not on
# Debian's mirror here: the Windows build's vector kernels take xsimd's functions). Each library
# is built with only the features Sheercut uses, without documentation, tests or programs, and
# without a configure step where the library's own Windows build needs none.
#
# A library is rebuilt only when its source version or its recipe below changed: the install
# folder keeps a stamp per library. Source packages are fetched with `apt-get source`; a deb-src
# entry for the system's release is added when none exists (needs root).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/../common.sh"
case ${1:-} in
  x86_64-w64-mingw32 | i686-w64-mingw32) [ $# -ge 2 ] && [ $# -le 3 ] || usage_error "FOLDER [JOBS] expected after $1" ;;
  "") usage_error "the target and FOLDER expected" ;;
  *) help_or_unknown "$1" ;;
esac
host=$1
prefix=$(mkdir -p "$2" && cd "$2" && pwd)
jobs=${3:-$(nproc)}
work=$prefix/.work
sources=$(dirname "$prefix")/sources # shared by both targets
mkdir -p "$work" "$sources" "$prefix/lib/pkgconfig" "$prefix/include" "$prefix/.stamps"
export CC=$host-gcc-posix CXX=$host-g++-posix AR=$host-gcc-ar-posix RANLIB=$host-gcc-ranlib-posix
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH=
optimise="-O2 -g0"

ensure_deb_src() {
  if grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return
  fi
  local codename
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Adding a deb-src entry for $codename"
  printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" "Suites: $codename" "Components: main" \
    "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" \
    | $sudo tee /etc/apt/sources.list.d/sheercut-deb-src.sources > /dev/null
  $sudo apt-get update -qq
}

# The Debian version of a source package (from the package index).
source_version() {
  apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ { print $2; exit }'
}

# unpack <source package>: prints the folder holding the package's source for this target, after
# fetching it into $sources (once for both targets) and unpacking it with Debian's patches.
unpack() {
  local package=$1 version dsc dir
  version=$(source_version "$package")
  [ -n "$version" ] || { echo "no source package $package (is a deb-src entry there?)" >&2; return 1; }
  dsc=$sources/${package}_${version#*:}.dsc
  if [ ! -f "$dsc" ]; then
    # Some mirrors lack a package's Debian part; the upstream tarball is what matters then.
    # (One download at a time: the other target's build may fetch the same package.)
    (
      flock 9
      [ -f "$dsc" ] || { cd "$sources" && apt-get source --download-only -qq "$package=$version" > /dev/null 2>&1; }
    ) 9> "$sources/.lock" || true
    [ -f "$dsc" ] || { echo "apt-get source $package failed" >&2; return 1; }
  fi
  dir=$work/src/$package
  if [ ! -f "$dir/.unpacked-$version" ]; then
    rm -rf "$dir"
    mkdir -p "$work/src"
    if ! dpkg-source --no-copy -x "$dsc" "$dir" > /dev/null 2>&1; then
      # The Debian part is missing: unpack the upstream tarball, checked against the .dsc.
      rm -rf "$dir"
      local orig sum
      orig=$(awk '/^Checksums-Sha256:/ { on = 1; next } /^[^ ]/ { on = 0 } on && $3 ~ /orig\.tar\.[a-z]+$/ { print $3 }' "$dsc")
      sum=$(awk -v f="$orig" '/^Checksums-Sha256:/ { on = 1; next } /^[^ ]/ { on = 0 } on && $3 == f { print $1 }' "$dsc")
      echo "$sum  $sources/$orig" | sha256sum -c --quiet - >&2
      mkdir -p "$dir"
      tar -xf "$sources/$orig" -C "$dir" --strip-components=1
    fi
    touch "$dir/.unpacked-$version"
  fi
  echo "$dir"
}

# built <name> <version>: true when the library was installed from this version and recipe.
# (The recipe: the build_<name> function and the library's makefile here, if it has one.)
stamp_of() { echo "$prefix/.stamps/$1-$2-$({ declare -f "build_$1"; cat "$here/$1.mk" 2> /dev/null; } | sha256sum | cut -c1-16)"; }
need() {
  local name=$1 version
  version=$(source_version "$2")
  [ ! -f "$(stamp_of "$name" "$version")" ]
}
done_with() {
  local name=$1 version
  version=$(source_version "$2")
  rm -f "$prefix/.stamps/$name-"*
  touch "$(stamp_of "$name" "$version")"
}

# cpu_seconds <var>: sets var to the CPU time this script's finished child processes took, in
# whole seconds (`times` runs in this shell, not in a subshell that has no children).
cpu_seconds() {
  times > "$work/.times"
  printf -v "$1" '%d' "$(awk 'NR == 2 { split($1, u, "m"); split($2, s, "m"); printf "%d", u[1] * 60 + u[2] + s[1] * 60 + s[2] }' "$work/.times")"
}

# logged <log> <command...>: runs the command with its output in the log, shown when it fails.
logged() {
  local log=$1; shift
  "$@" >> "$log" 2>&1 || { tail -n 40 "$log" >&2; echo "failed; see $log" >&2; return 1; }
}

# Each build_<name> builds and installs one library from its unpacked source in $src.

build_tinyxml() {
  # Debian builds TinyXML with its STL interface; its header enforces it.
  local out=$work/tinyxml
  mkdir -p "$out"
  for f in tinyxml tinyxmlparser tinyxmlerror; do
    $CXX $optimise -DTIXML_USE_STL -c "$src/$f.cpp" -o "$out/$f.o"
  done
  rm -f "$prefix/lib/libtinyxml.a"
  $AR rcs "$prefix/lib/libtinyxml.a" "$out"/*.o
  cp "$src/tinyxml.h" "$src/tinystr.h" "$prefix/include/"
  printf '%s\n' "Name: TinyXml" "Description: simple, small, C++ XML parser" "Version: 2.6.2" \
    "Cflags: -I$prefix/include -DTIXML_USE_STL" "Libs: -L$prefix/lib -ltinyxml" > "$prefix/lib/pkgconfig/tinyxml.pc"
}

# curl's files that compile to nothing with HTTP alone on Schannel and SSPI: the other protocols,
# TLS, SSH and QUIC back ends, GSS-API, c-ares, hyper, and what Windows itself provides. Each costs
# the parse of windows.h all the same, a third of curl's build.
curl_unused="amigaos asyn-ares bearssl c-hyper cleartext curl_fnmatch curl_gssapi curl_msh3 curl_ngtcp2
  curl_ntlm_wb curl_path curl_quiche curl_range curl_rtmp curl_sasl dict file fileinfo ftp ftplistparser gopher gsasl
  gskit gtls h2h3 hostip4 hostsyn imap inet_ntop inet_pton krb5 krb5_gssapi ldap libssh libssh2 mbedtls
  mbedtls_threadlock memdebug mqtt nss ntlm oauth2 openldap openssl pingpong pop3 psl rtsp rustls sectransp smb smtp
  socks_gssapi spnego_gssapi strtok telnet tftp wildcard wolfssh wolfssl"

build_curl() {
  # curl's own mingw-w64 makefile (no configure): Schannel and SSPI, IPv6, HTTP only, static;
  # its source list (Makefile.inc) without the files above, compiled as one unit (windows.h parsed
  # once, not a hundred times) but for the three whose file-local names clash with others'.
  local objdir=$src/lib/$host sources
  mkdir -p "$objdir"
  sources=$(printf 'include Makefile.inc\nall:\n\t@echo $(CSOURCES)\n' | make -s -C "$src/lib" -f -)
  sources=$(tr ' ' '\n' <<< "$sources" | grep -v -x -E "(.*/)?($(echo $curl_unused | tr ' ' '|'))\.c")
  local apart="hostip.c mime.c version.c"
  grep -v -x -F "$(tr ' ' '\n' <<< "$apart")" <<< "$sources" | sed 's/.*/#include "&"/' > "$src/lib/sheercut-unity.c"
  rm -f "$src/lib/libcurl.a"
  CFLAGS="$optimise" CPPFLAGS="-DHTTP_ONLY -DCURL_STATICLIB" logged "$work/curl.log" \
    make -C "$src/lib" -f Makefile.mk -j"$jobs" CC="$CC" AR="$AR" TRIPLET="$host" CFG=-schannel-sspi-ipv6 \
      CSOURCES="sheercut-unity.c $apart" libcurl.a
  cp "$src/lib/libcurl.a" "$prefix/lib/"
  mkdir -p "$prefix/include/curl"
  cp "$src"/include/curl/*.h "$prefix/include/curl/"
  printf '%s\n' "Name: libcurl" "Description: Library to transfer files with HTTP" "Version: 7.88.1" \
    "Cflags: -I$prefix/include -DCURL_STATICLIB" "Libs: -L$prefix/lib -lcurl" \
    "Libs.private: -lws2_32 -lcrypt32 -lbcrypt -lsecur32 -lwldap32" > "$prefix/lib/pkgconfig/libcurl.pc"
}

build_libpng() {
  # libpng's own plain makefile with its pre-built configuration header; zlib from the toolchain.
  logged "$work/libpng.log" make -C "$src" -f scripts/makefile.gcc -j"$jobs" CC="$CC" AR_RC="$AR rcs" \
    RANLIB="$RANLIB" CFLAGS="$optimise" ZLIBINC=/usr/$host/include libpng.a
  mkdir -p "$prefix/include/libpng16"
  cp "$src/libpng.a" "$prefix/lib/libpng16.a"
  cp "$src/png.h" "$src/pngconf.h" "$src/pnglibconf.h" "$prefix/include/libpng16/"
  printf '%s\n' "Name: libpng" "Description: Loads and saves PNG files" "Version: 1.6.39" \
    "Cflags: -I$prefix/include/libpng16" "Libs: -L$prefix/lib -lpng16" "Libs.private: -lz" \
    > "$prefix/lib/pkgconfig/libpng16.pc"
}

build_freetype() {
  # No PNG-coloured, bzip2-compressed or shaped fonts; zlib (for WOFF and .gz fonts) is the
  # toolchain's, not FreeType's own copy, which would clash with it.
  rm -rf "$work/freetype"
  logged "$work/freetype.log" cmake -S "$src" -B "$work/freetype" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="$optimise" -DCMAKE_TOOLCHAIN_FILE="$here/../../cmake/toolchains/$host.cmake" \
    -DSHEERCUT_WINDOWS_DEPS="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DFT_REQUIRE_ZLIB=TRUE \
    -DFT_DISABLE_BZIP2=TRUE -DFT_DISABLE_PNG=TRUE -DFT_DISABLE_HARFBUZZ=TRUE -DFT_DISABLE_BROTLI=TRUE
  logged "$work/freetype.log" ninja -C "$work/freetype" -j"$jobs" install
}

build_pixman() {
  rm -rf "$work/pixman"
  logged "$work/pixman.log" make -f "$here/pixman.mk" -j"$jobs" SRC="$src" OUT="$work/pixman" PREFIX="$prefix" \
    HOST="$host" VERSION=0.42.2 install
}

build_cairo() {
  rm -rf "$work/cairo"
  logged "$work/cairo.log" make -f "$here/cairo.mk" -j"$jobs" SRC="$src" OUT="$work/cairo" PREFIX="$prefix" \
    HOST="$host" VERSION=1.16.0 install
}

build_fftw() {
  rm -rf "$work/fftw"
  logged "$work/fftw.log" make -f "$here/fftw.mk" -j"$jobs" SRC="$src" OUT="$work/fftw" PREFIX="$prefix" \
    HOST="$host" VERSION=3.3.10 install
}

build_ebur128() {
  local out=$work/ebur128
  mkdir -p "$out"
  # Its own copy of sys/queue.h, as its build uses where the system has none.
  $CC $optimise -I"$src/ebur128/queue" -c "$src/ebur128/ebur128.c" -o "$out/ebur128.o"
  rm -f "$prefix/lib/libebur128.a"
  $AR rcs "$prefix/lib/libebur128.a" "$out/ebur128.o"
  cp "$src/ebur128/ebur128.h" "$prefix/include/"
  printf '%s\n' "Name: libebur128" "Description: EBU R 128 loudness" "Version: 1.2.6" \
    "Cflags: -I$prefix/include" "Libs: -L$prefix/lib -lebur128" > "$prefix/lib/pkgconfig/libebur128.pc"
}

build_benchmark() {
  # Google Benchmark's own sources without its configure step: the standard library's regex and
  # steady clock, as its checks find them with mingw-w64; a static library and its main.
  local out=$work/benchmark
  rm -rf "$out"
  mkdir -p "$out"
  local flags="$optimise -std=c++17 -DBENCHMARK_STATIC_DEFINE -DHAVE_STD_REGEX -DHAVE_STEADY_CLOCK -I$src/include"
  ls "$src"/src/*.cc | xargs -P "$jobs" -I{} sh -c "$CXX $flags -c {} -o $out/\$(basename {} .cc).o"
  rm -f "$prefix/lib/libbenchmark.a" "$prefix/lib/libbenchmark_main.a"
  $AR rcs "$prefix/lib/libbenchmark_main.a" "$out/benchmark_main.o"
  rm "$out/benchmark_main.o"
  $AR rcs "$prefix/lib/libbenchmark.a" "$out"/*.o
  mkdir -p "$prefix/include/benchmark"
  cp "$src"/include/benchmark/*.h "$prefix/include/benchmark/"
  printf '%s\n' "Name: benchmark" "Description: Google microbenchmark library" "Version: 1.7.1" \
    "Cflags: -I$prefix/include -DBENCHMARK_STATIC_DEFINE" "Libs: -L$prefix/lib -lbenchmark -lshlwapi" \
    > "$prefix/lib/pkgconfig/benchmark.pc"
}

build_sndfile() {
  rm -rf "$work/sndfile"
  logged "$work/sndfile.log" make -f "$here/sndfile.mk" -j"$jobs" SRC="$src" OUT="$work/sndfile" PREFIX="$prefix" \
    HOST="$host" VERSION=1.2.0 install
}

# name, source package, targets
libraries=(
  "tinyxml tinyxml all"
  "curl curl all"
  "libpng libpng1.6 all"
  "freetype freetype all"
  "pixman pixman all"
  "cairo cairo all"
  "fftw fftw3 all"
  "ebur128 libebur128 x86_64-w64-mingw32"
  "sndfile libsndfile x86_64-w64-mingw32"
  "benchmark benchmark x86_64-w64-mingw32"
)

# (Once for both targets, which may be built side by side.)
(flock 9 && ensure_deb_src) 9> "$sources/.lock"
# zlib is Debian's own Windows build (libz-mingw-w64-dev): described here for pkg-config.
printf '%s\n' "Name: zlib" "Description: zlib compression library" "Version: 1.2.13" \
  "Cflags: -I/usr/$host/include" "Libs: -L/usr/$host/lib -lz" > "$prefix/lib/pkgconfig/zlib.pc"
# xsimd (the vector kernels' elementary functions) is header only and the same for every target:
# the headers of Debian's libxsimd-dev, copied here so that the build sees no other header of this
# machine's.
xsimd_version=$(dpkg-query -W -f='${Version}' libxsimd-dev)
if [ ! -f "$prefix/.stamps/xsimd-$xsimd_version" ]; then
  rm -rf "$prefix/include/xsimd" "$prefix/.stamps/xsimd-"*
  cp -R /usr/include/xsimd "$prefix/include/"
  touch "$prefix/.stamps/xsimd-$xsimd_version"
fi
printf '%s\n' "Name: xsimd" "Description: C++ wrappers for SIMD intrinsics" "Version: ${xsimd_version%%-*}" \
  "Cflags: -I$prefix/include" > "$prefix/lib/pkgconfig/xsimd.pc"
for entry in "${libraries[@]}"; do
  read -r name package targets <<< "$entry"
  [ "$targets" = all ] || [ "$targets" = "$host" ] || continue
  if need "$name" "$package"; then
    echo "Building $name for $host"
    cpu_seconds start
    src=$(unpack "$package")
    "build_$name"
    done_with "$name" "$package"
    cpu_seconds end
    echo "Built $name for $host: $((end - start)) CPU-seconds"
  fi
done
