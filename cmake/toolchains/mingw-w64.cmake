# Shared part of the Windows cross toolchains (x86_64-w64-mingw32.cmake, i686-w64-mingw32.cmake):
# Debian's mingw-w64 compilers in their -posix flavour (C++11 threads), the language runtimes
# linked statically so that a built DLL or program needs nothing beside it, and the libraries the
# build finds taken only from the Windows dependency folder (tools/windows/build-deps.sh), never
# from this machine's own.
#
# Set SHEERCUT_WINDOWS_TRIPLE before including this file. SHEERCUT_WINDOWS_DEPS (a cache
# variable, default build/windows-deps/<triple> beside the source) names the dependency folder.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${SHEERCUT_WINDOWS_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SHEERCUT_WINDOWS_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${SHEERCUT_WINDOWS_TRIPLE}-windres)
set(CMAKE_AR ${SHEERCUT_WINDOWS_TRIPLE}-gcc-ar-posix CACHE FILEPATH "Archiver")
set(CMAKE_RANLIB ${SHEERCUT_WINDOWS_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "Ranlib")

get_filename_component(_sheercut_source ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)
set(SHEERCUT_WINDOWS_DEPS ${_sheercut_source}/build/windows-deps/${SHEERCUT_WINDOWS_TRIPLE}
  CACHE PATH "Where tools/windows/build-deps.sh installed the Windows dependencies")
# Checks (try_compile) read this file again in a project of their own, and must see the same
# folder: what they set in the environment stays for the whole run.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SHEERCUT_WINDOWS_DEPS)

set(CMAKE_FIND_ROOT_PATH /usr/${SHEERCUT_WINDOWS_TRIPLE} ${SHEERCUT_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config answers from the dependency folder alone, with the libraries static ones need.
set(ENV{PKG_CONFIG_LIBDIR} ${SHEERCUT_WINDOWS_DEPS}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(PKG_CONFIG_ARGN --static)

# Static C and C++ runtimes (and winpthreads): the DLLs depend on system DLLs only.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
