# 64-bit Windows (the VST3, CLAP and VST2 deliverables, and the tests that run under Wine).
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(SHEERCUT_WINDOWS_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
