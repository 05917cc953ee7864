# 64-bit Windows (x86-64), for 64-bit hosts; the programs run under 64-bit
# Wine. SSE2 is the x86-64 baseline.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TARVOLIN_WINE_ARCH win64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-posix.cmake)
