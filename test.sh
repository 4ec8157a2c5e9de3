#!/usr/bin/env bash
# usage: ./test.sh
#
# Builds and runs every test: installs the Debian packages the build, the Windows build and the
# tests need (tools/packages-*.txt; apt-get, as root or through sudo), then builds and runs the
# tests of an optimised build (build/release, which ./build.sh shares) and of an AddressSanitizer
# + UndefinedBehaviorSanitizer build (build/asan); the threaded tests under ThreadSanitizer
# (build/tsan); the Windows build and its tests under Wine (build/win64, build/win32); and bounded
# fuzz runs where clang's libFuzzer is at hand (build/fuzz). It says which suite runs.
#
#   -h, --help  show this text
#
# Example:
#   ./test.sh
#
# Exit codes: 0 every test passed; 1 a build or a test failed (the stage is named on the last
# line); 2 bad usage.
set -euo pipefail
cd "$(dirname "$0")"
. tools/common.sh
for arg in "$@"; do
  help_or_unknown "$arg"
done
stages_begin
stage "Installing packages (tools/packages-build.txt, tools/packages-windows.txt, tools/packages-tests.txt)"
tools/deps.sh build windows tests
jobs=$(nproc)

# The Windows libraries (tools/windows/build-deps.sh) need nothing of the Linux builds and take
# long: they build from here on at the lowest priority, in the processor time the Linux stages
# leave free (test runs, links), and the Windows stage waits for them. In a process group of their
# own, which ends with this script. (Their own session would be a scheduling group of its own where
# the kernel groups sessions, which their niceness alone does not lower: the group's is set too.)
mkdir -p build
windows_deps_log=build/windows-deps.log
setsid bash -c '[ -w /proc/self/autogroup ] && echo 19 > /proc/self/autogroup
  for host in x86_64-w64-mingw32 i686-w64-mingw32; do
    nice -n 19 tools/windows/build-deps.sh "$host" "build/windows-deps/$host" "$1" &
  done
  wait -n && wait -n' windows-deps "$jobs" > "$windows_deps_log" 2>&1 &
windows_deps=$!
trap 'kill -- -"$windows_deps" 2> /dev/null || true' EXIT

# run_suite NAME DIR CMAKE-OPTIONS...: configures and builds DIR, then runs its tests.
run_suite() {
  local name=$1 dir=$2; shift 2
  stage "$name: building ($dir)"
  cmake -S . -B "$dir" "$@" > /dev/null
  cmake --build "$dir" -j"$jobs"
  stage "$name: running the tests"
  ctest --test-dir "$dir" --output-on-failure -j"$jobs"
}

run_suite "Release build" build/release "${release_config[@]}" "${full_config[@]}"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite "AddressSanitizer + UndefinedBehaviorSanitizer build" build/asan -DCMAKE_BUILD_TYPE=Debug \
    -DSHEERCUT_SANITIZE=ON -DSHEERCUT_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" \
    -DSHEERCUT_TEST_CODE_FLAGS=-fno-sanitize=undefined

# The threaded tests under ThreadSanitizer (audio, editor and host threads on one instance; the
# displays drawn while audio runs; the framework's queues and locks): only those programs and what
# they link are built. Any race fails.
tsan_targets=(plugin_thread_tests ui_thread_tests iplug_core_tests platform_os_test)
stage "ThreadSanitizer build: building the threaded tests (build/tsan)"
cmake -S . -B build/tsan "${release_config[@]}" -DSHEERCUT_TSAN=ON -DSHEERCUT_BUILD_BENCH=OFF > /dev/null
cmake --build build/tsan -j"$jobs" --target "${tsan_targets[@]}"
stage "ThreadSanitizer build: running the threaded tests"
# Without address-space randomisation: some kernels randomise more than ThreadSanitizer's layout allows.
norandom=()
setarch "$(uname -m)" -R true 2> /dev/null && norandom=(setarch "$(uname -m)" -R)
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  "${norandom[@]}" ctest --test-dir build/tsan -R '^(ThreadedUse|IPlugQueue|IParamChangeSet|CriticalSection)' --output-on-failure \
    -j"$jobs" --no-tests=error

# The Windows build, cross-compiled with mingw-w64, and its tests under Wine.
stage "Windows libraries: waiting for their build ($windows_deps_log)"
wait_for_background "$windows_deps" "$windows_deps_log" "The Windows libraries' build"
trap - EXIT
grep '^Built ' "$windows_deps_log" || true
stage "Windows build and its tests under Wine (tools/windows/test.sh)"
tools/windows/test.sh "$jobs"

# The fuzz targets, where clang's libFuzzer is at hand: a bounded, repeatable run of each. The
# fuzzing build compiles TinyXML from Debian's source package with the sanitizers and coverage.
if command -v clang++ > /dev/null \
  && echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' \
    | clang++ -x c++ -fsanitize=fuzzer - -o /tmp/sheercut-libfuzzer-probe.$$ 2> /dev/null; then
  rm -f /tmp/sheercut-libfuzzer-probe.$$
  stage "Fuzzing build: building the fuzz targets (build/fuzz)"
  CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSHEERCUT_FUZZ=ON \
    -DSHEERCUT_BUILD_BENCH=OFF \
    "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" \
    "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" > /dev/null
  cmake --build build/fuzz -j"$jobs" --target state_container_fuzz clip_response_decode_fuzz instance_state_fuzz \
    ab_text_fuzz preset_file_fuzz xml_c_tree_fuzz
  stage "Fuzzing build: bounded runs of the fuzz targets"
  ctest --test-dir build/fuzz -R '_fuzz$' --output-on-failure -j"$jobs"
else
  stage "Fuzzing build: skipped, clang with libFuzzer not found"
fi
stage "Done: every test passed"
