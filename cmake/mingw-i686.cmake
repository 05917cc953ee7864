# 32-bit Windows, for 32-bit hosts; the programs run under 32-bit Wine.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TARVOLIN_WINE_ARCH win32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-posix.cmake)
