# The Windows build (cross-compiled with mingw-w64, cmake/toolchains/*.cmake): what it builds and
# how its tests run. Included by the top CMakeLists.txt before the source areas.
#
# The tests run under Wine (tools/windows/wine-run.sh) in a Wine folder of the build's own; each
# test program runs once as one test.

option(SHEERCUT_BUILD_BENCH "Build the Google Benchmark programs" OFF)
# Benchmarks built for Windows with the tests all the same: the render cost that
# bench/formats/render/compare-windows-linux.sh holds to the Linux build's (Google Benchmark from
# tools/windows/build-deps.sh).
set(SHEERCUT_WINDOWS_BENCH_DIRS)
if(SHEERCUT_BUILD_TESTS)
  set(SHEERCUT_WINDOWS_BENCH_DIRS formats/render)
endif()

# Static libraries only: a DLL's import library (libz.dll.a, say) would make the deliverable need
# that DLL beside it. (Set here, after project(): CMake's own Windows settings replace a
# toolchain's.)
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)

# Each library and program compiles as one unit: every file of the Windows layer parses windows.h,
# which costs more than most of those files' own code. (Libraries whose files share file-local
# names compile file by file: the top CMakeLists.txt turns them back, as their areas are added.)
set(CMAKE_UNITY_BUILD ON)
set(CMAKE_UNITY_BUILD_BATCH_SIZE 0)
set(SHEERCUT_FILE_BY_FILE sheercut_igraphics sheercut_wrapper_vst3 sheercut_dsp sheercut_ui_displays
  sheercut_aax_analysis)

# The areas built for Windows: all but the AAX (32-bit, below) and the demo renderer.
list(REMOVE_ITEM SHEERCUT_AREAS formats/aax tools/demo)

# Test folders built for Windows: the format-neutral code. Folders whose reference libraries the
# Windows dependencies do not carry (FFTW in double precision) stay on Linux.
set(SHEERCUT_WINDOWS_TEST_DIRS
  platform/os
  platform/iplug/core
  platform/iplug/graphics
  platform/iplug/wdl
  dsp/clip
  dsp/filters
  plugin/audio
  plugin/core
  resources
  util_selftest
  windows/deliverables
  windows/editor)

if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  # 32-bit Windows: the AAX deliverable alone, compiled and linked; no test runs here (Wine on
  # these machines runs 64-bit Windows code only).
  list(REMOVE_ITEM SHEERCUT_AREAS platform/clap platform/vst3 formats/vst3 formats/clap formats/vst2 tools/host)
  list(APPEND SHEERCUT_AREAS formats/aax)
  set(SHEERCUT_WINDOWS_TEST_DIRS)
  set(SHEERCUT_WINDOWS_BENCH_DIRS)
endif()

set(SHEERCUT_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine CACHE PATH "The build's own Wine folder")
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tools/windows/wine-run.sh)

# GoogleTest from Debian's source (googletest), built with the cross compiler, for the tests.
if(SHEERCUT_BUILD_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # (googletest names its targets GTest::gtest, GTest::gmock and GTest::gtest_main itself.)
  # Lightly optimised: its own code runs little next to the tests', and it is the largest unit here.
  foreach(lib gtest gmock gtest_main)
    target_compile_options(${lib} PRIVATE -w -O1)
  endforeach()
endif()
