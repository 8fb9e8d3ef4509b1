# Cross build for 64-bit Windows with Debian's MinGW-w64 toolchain (posix thread model, for
# std::thread and std::mutex). scripts/install-deps-windows installs the toolchain and the
# cross-built dependencies into ZEPHON_DEPS_ROOT/mingw64.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(_zephon_host x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_zephon_host}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_zephon_host}-g++-posix)
set(CMAKE_RC_COMPILER ${_zephon_host}-windres)
set(CMAKE_AR ${_zephon_host}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${_zephon_host}-ranlib CACHE FILEPATH "")

include("${CMAKE_CURRENT_LIST_DIR}/deps_root.cmake")
set(ZEPHON_MINGW_PREFIX "${ZEPHON_DEPS_ROOT}/mingw64")

# Libraries and headers come from the toolchain's own root and the cross-built prefix only;
# programs (the code generators of the build) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${_zephon_host} "${ZEPHON_MINGW_PREFIX}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs run under Wine where CMake or CTest runs them, through scripts/wine-run.
find_program(ZEPHON_WINE NAMES wine)
if(ZEPHON_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run")
endif()
