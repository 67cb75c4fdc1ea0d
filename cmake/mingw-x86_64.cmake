# Cross build of the real 64-bit Windows module and the Windows stand-in.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
