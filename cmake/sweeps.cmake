# The failure sweeps: whole activations through the stand-in with every heap
# request refused in turn, every service withheld, long and odd texts, many
# activations and many loads. They count the plug-in's heap through the
# sanitizer's hooks, so they build with the sanitizers only.


file(GLOB VACUIZE_SWEEP_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/plugin/sweeps/*.cpp
  ${PROJECT_SOURCE_DIR}/tests/converter/sweeps/*.cpp)
add_executable(vacuize_sweeps ${VACUIZE_SWEEP_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/scratch_folders.cpp)
target_link_libraries(vacuize_sweeps PRIVATE vacuize_core host_everything GTest::gtest_main pthread)
target_compile_options(vacuize_sweeps PRIVATE -Wall -Wextra)
target_include_directories(vacuize_sweeps PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
# The system-call sweep's batches run the converter as their workers.
target_compile_definitions(vacuize_sweeps PRIVATE VACUIZE_MODULE_PATH="$<TARGET_FILE:vacuize_module>"
  VACUIZE_PROGRAM_PATH="$<TARGET_FILE:vacuize>" VACUIZE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(vacuize_sweeps vacuize_module vacuize)

# Some sweeps as scenario files, for the Windows module under Wine too.
add_executable(write_sweep_scenarios ${PROJECT_SOURCE_DIR}/tests/plugin/sweeps/scenario_files/write_sweep_scenarios.cpp
  ${PROJECT_SOURCE_DIR}/tests/plugin/sweeps/full_run.cpp ${PROJECT_SOURCE_DIR}/tests/plugin/sweeps/sweep_scenarios.cpp)
target_include_directories(write_sweep_scenarios PRIVATE ${PROJECT_SOURCE_DIR}/tests/plugin/sweeps ${PROJECT_SOURCE_DIR}/tests/support)
target_link_libraries(write_sweep_scenarios PRIVATE host_everything)
target_compile_options(write_sweep_scenarios PRIVATE -Wall -Wextra)

gtest_discover_tests(vacuize_sweeps
  TEST_PREFIX "sweep."
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  DISCOVERY_TIMEOUT 60
  PROPERTIES LABELS sweep TIMEOUT 300)
file(WRITE ${PROJECT_BINARY_DIR}/sweep_test_environment.cmake
  "set_tests_properties(\${vacuize_sweeps_TESTS} PROPERTIES ENVIRONMENT \"${VACUIZE_SANITIZER_ENVIRONMENT}\")\n")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${PROJECT_BINARY_DIR}/sweep_test_environment.cmake)

# A short fuzzing budget in every run, on the fuzzing build scripts/test
# makes first; scripts/fuzz with a longer one finds more.
add_test(NAME fuzz.short_budget COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/fuzz --built 10)
set_tests_properties(fuzz.short_budget PROPERTIES LABELS fuzz TIMEOUT 300 PROCESSORS 2 ENVIRONMENT FUZZ_WORKERS=2)
