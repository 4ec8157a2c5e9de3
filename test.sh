#!/usr/bin/env bash
# Builds and runs every test twice: an optimised build, and an AddressSanitizer +
# UndefinedBehaviorSanitizer build; then the threaded tests under ThreadSanitizer, the Windows
# build's tests under Wine and bounded fuzz runs. Fails if any of them fails.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
jobs=$(nproc)

run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" "$@" > /dev/null
  cmake --build "$dir" -j"$jobs"
  ctest --test-dir "$dir" --output-on-failure -j"$jobs"
}

# Line tables are all a failing test's backtrace needs, and full debug information costs a fifth of
# the build.
run_suite build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite build/asan -DCMAKE_BUILD_TYPE=Debug -DSHEERCUT_SANITIZE=ON -DSHEERCUT_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" -DSHEERCUT_TEST_CODE_FLAGS=-fno-sanitize=undefined

# The threaded tests under ThreadSanitizer (audio, editor and host threads on one instance; the
# displays drawn while audio runs; the framework's queues and locks): only those programs and what
# they link are built. Any race fails.
tsan_targets=(plugin_thread_tests ui_thread_tests iplug_core_tests platform_os_test)
cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSHEERCUT_TSAN=ON -DSHEERCUT_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" > /dev/null
cmake --build build/tsan -j"$jobs" --target "${tsan_targets[@]}"
# Without address-space randomisation: some kernels randomise more than ThreadSanitizer's layout allows.
norandom=()
setarch "$(uname -m)" -R true 2> /dev/null && norandom=(setarch "$(uname -m)" -R)
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  "${norandom[@]}" ctest --test-dir build/tsan -R '^(ThreadedUse|IPlugQueue|IParamChangeSet|CriticalSection)' --output-on-failure \
    -j"$jobs" --no-tests=error

# The Windows build, cross-compiled with mingw-w64, and its tests under Wine.
tools/windows/test.sh "$jobs"

# The fuzz targets, where clang's libFuzzer is at hand: a bounded, repeatable run of each. The
# fuzzing build compiles TinyXML from Debian's source package with the sanitizers and coverage.
if command -v clang++ > /dev/null \
  && echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' \
    | clang++ -x c++ -fsanitize=fuzzer - -o /tmp/sheercut-libfuzzer-probe.$$ 2> /dev/null; then
  rm -f /tmp/sheercut-libfuzzer-probe.$$
  CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSHEERCUT_FUZZ=ON \
    -DSHEERCUT_BUILD_BENCH=OFF \
    "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" \
    "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" > /dev/null
  cmake --build build/fuzz -j"$jobs" --target state_container_fuzz clip_response_decode_fuzz instance_state_fuzz \
    ab_text_fuzz preset_file_fuzz xml_c_tree_fuzz
  ctest --test-dir build/fuzz -R '_fuzz$' --output-on-failure -j"$jobs"
else
  echo "clang with libFuzzer not found: fuzz targets skipped"
fi
