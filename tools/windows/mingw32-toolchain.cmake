# Cross-compiling for 32-bit Windows with Debian's MinGW-w64 (posix threads).
# KALVOR_WINDOWS_CACHE points at the folder that build-cache.sh fills.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(_kalvor_triple i686-w64-mingw32)
set(CMAKE_C_COMPILER ${_kalvor_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_kalvor_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_kalvor_triple}-windres)

if(NOT KALVOR_WINDOWS_CACHE)
    if(DEFINED ENV{KALVOR_WINDOWS_CACHE})
        set(KALVOR_WINDOWS_CACHE $ENV{KALVOR_WINDOWS_CACHE})
    else()
        set(KALVOR_WINDOWS_CACHE /var/cache/kalvor-windows)
    endif()
endif()
# try_compile projects see the toolchain file again, without the cache variables.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KALVOR_WINDOWS_CACHE)

set(CMAKE_FIND_ROOT_PATH /usr/${_kalvor_triple} ${KALVOR_WINDOWS_CACHE}/qt ${KALVOR_WINDOWS_CACHE}/deps)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config must never hand out the build machine's own libraries.
set(ENV{PKG_CONFIG_LIBDIR} ${KALVOR_WINDOWS_CACHE}/deps/lib/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
set(ENV{PKG_CONFIG_PATH} "")
