# 32-bit Windows (the AAX deliverable). This machine cannot run 32-bit Windows code: compiled and
# linked only.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(SHEERCUT_WINDOWS_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
