# Cross-compiles for Windows with the posix-threaded MinGW-w64 compilers
# (GoogleTest needs std::mutex, which the win32 thread model lacks). The
# including toolchain file sets CMAKE_SYSTEM_PROCESSOR (i686 or x86_64) and
# TARVOLIN_WINE_ARCH, the kind of Wine prefix its programs run in.
set(CMAKE_SYSTEM_NAME Windows)
set(triple ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32)

set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Windows executables run under Wine, in a prefix kept inside the build folder.
set(CMAKE_CROSSCOMPILING_EMULATOR
    "${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run;--prefix;${CMAKE_BINARY_DIR}/wineprefix;--arch;${TARVOLIN_WINE_ARCH}")
