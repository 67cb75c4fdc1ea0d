# The converter's system-call sweeps built for Windows and run under Wine:
# every file and process call of the Windows platform layer failed in turn
# with the Windows errors. Debian packages no MinGW build of GoogleTest, so
# it is built here from the sources it ships (package googletest).
set(VACUIZE_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources, built for the Windows sweeps")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${VACUIZE_GOOGLETEST_SOURCE} googletest EXCLUDE_FROM_ALL)
# MinGW's threads of the Win32 model have no std::mutex, of which
# GoogleTest makes its Notification: a Win32 one is put in first.
target_compile_options(gtest PUBLIC -include ${PROJECT_SOURCE_DIR}/tests/support/mingw_gtest_notification.h)

file(GLOB VACUIZE_CONVERTER_SWEEP_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/converter/sweeps/*.cpp)
add_executable(vacuize_converter_sweeps ${VACUIZE_CONVERTER_SWEEP_SOURCES}
  ${PROJECT_SOURCE_DIR}/tests/support/scratch_folders.cpp)
target_include_directories(vacuize_converter_sweeps PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
target_link_libraries(vacuize_converter_sweeps PRIVATE host_everything gtest_main)
target_compile_options(vacuize_converter_sweeps PRIVATE -Wall -Wextra)
target_link_options(vacuize_converter_sweeps PRIVATE -static -static-libgcc -static-libstdc++)
target_compile_definitions(vacuize_converter_sweeps PRIVATE VACUIZE_MODULE_PATH="$<TARGET_FILE:vacuize_module>"
  VACUIZE_PROGRAM_PATH="$<TARGET_FILE:vacuize>" VACUIZE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(vacuize_converter_sweeps vacuize_module vacuize)

# One test a sweep, so that CTest runs them side by side: under Wine each
# takes minutes. The 32-bit flavour, whose platform code differs from the
# 64-bit one only in its widths, runs the sweeps of one conversion and of a
# batch; the 64-bit one runs them all.
set(sweeps SweepSavedMeanwhile.* SweepSystemCalls.EveryCallOfOneConversionFailedInTurn
  SweepSystemCalls.EveryProcessCallOfABatchFailedInTurn)
if(VACUIZE_FLAVOUR STREQUAL "windows64")
  list(APPEND sweeps SweepSystemCalls.SidecarRenameFailingForGoodLeavesAPairTheNextRunCompletes
    SweepSystemCalls.EveryCallOfTheCompletingRunFailedInTurn)
endif()
foreach(sweep ${sweeps})
  string(REGEX REPLACE "[.*]+$" "" short ${sweep})
  string(REGEX REPLACE ".*\\." "" short ${short})
  set(name sweep.${VACUIZE_FLAVOUR}.system_calls.${short})
  add_test(NAME ${name} COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:vacuize_converter_sweeps> --gtest_brief=1
    --gtest_filter=${sweep} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  set_tests_properties(${name} PROPERTIES LABELS sweep TIMEOUT 600)
  vacuize_wine_tests(${name})
endforeach()
