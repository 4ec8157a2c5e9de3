# 32-bit Windows (the AAX deliverable). This machine cannot run 32-bit Windows code: compiled and
# linked only.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(SHEERCUT_WINDOWS_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
# Floating point in SSE2 registers, as on 64-bit Windows: the same roundings as the 64-bit build
# (x87's wider registers would round differently), and the vector kernels' SSE2 path.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
