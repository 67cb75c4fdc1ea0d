# Cross build of the real 32-bit Windows module and the Windows stand-in.
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
