# The failure sweeps: whole activations through the stand-in with every heap
# request refused in turn, every service withheld, long and odd texts, many
# activations and many loads. They count the plug-in's heap through the
# sanitizer's hooks, so they build with the sanitizers only.

# The stand-in's headers by name, wherever in host/ they live.
file(GLOB VACUIZE_HOST_FOLDERS LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/host/*)
list(FILTER VACUIZE_HOST_FOLDERS EXCLUDE REGEX "\\.(h|cpp)$")

file(GLOB VACUIZE_SWEEP_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/sweeps/*.cpp)
add_executable(vacuize_sweeps ${VACUIZE_SWEEP_SOURCES})
target_link_libraries(vacuize_sweeps PRIVATE vacuize_core standin_core GTest::gtest_main pthread)
target_include_directories(vacuize_sweeps PRIVATE ${VACUIZE_HOST_FOLDERS})
target_compile_options(vacuize_sweeps PRIVATE -Wall -Wextra)
target_compile_definitions(vacuize_sweeps PRIVATE VACUIZE_MODULE_PATH="$<TARGET_FILE:vacuize_module>")
add_dependencies(vacuize_sweeps vacuize_module)

# Some sweeps as scenario files, for the Windows module under Wine too.
add_executable(write_sweep_scenarios ${PROJECT_SOURCE_DIR}/tests/sweeps/scenario_files/write_sweep_scenarios.cpp
  ${PROJECT_SOURCE_DIR}/tests/sweeps/full_run.cpp ${PROJECT_SOURCE_DIR}/tests/sweeps/sweep_scenarios.cpp)
target_include_directories(write_sweep_scenarios PRIVATE ${PROJECT_SOURCE_DIR}/tests/sweeps ${VACUIZE_HOST_FOLDERS})
target_link_libraries(write_sweep_scenarios PRIVATE standin_core)
target_compile_options(write_sweep_scenarios PRIVATE -Wall -Wextra)
