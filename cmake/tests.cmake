# The unit tests, each one a CTest test of its own, under ASan and UBSan.
find_package(GTest REQUIRED)
include(GoogleTest)
file(GLOB VACUIZE_UNIT_TESTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/*/unit/*.cpp)
add_executable(vacuize_tests ${VACUIZE_UNIT_TESTS})
target_link_libraries(vacuize_tests PRIVATE vacuize_core host_everything GTest::gtest_main pthread)
target_include_directories(vacuize_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
target_sources(vacuize_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/standin_run.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/scratch_folders.cpp
  ${PROJECT_SOURCE_DIR}/tests/tree/folder_layers.cpp ${PROJECT_SOURCE_DIR}/tests/tree/test_folder_layers.cpp)
target_compile_options(vacuize_tests PRIVATE -Wall -Wextra)
target_compile_definitions(vacuize_tests PRIVATE
  VACUIZE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  VACUIZE_MODULE_PATH="$<TARGET_FILE:vacuize_module>"
  STANDIN_PATH="$<TARGET_FILE:standin>"
  VACUIZE_PATH="$<TARGET_FILE:vacuize>")
add_dependencies(vacuize_tests vacuize_module standin vacuize)

# Modules the loader must refuse.
vacuize_broken_module(broken_sync_module BROKEN_SYNC_WORD)
vacuize_broken_module(serverless_module BROKEN_WITHOUT_SERVER)
add_dependencies(vacuize_tests broken_sync_module serverless_module)
target_compile_definitions(vacuize_tests PRIVATE
  BROKEN_SYNC_MODULE_PATH="$<TARGET_FILE:broken_sync_module>"
  SERVERLESS_MODULE_PATH="$<TARGET_FILE:serverless_module>")

# The README renders: code blocks closed, tables where they belong.
add_test(NAME readme.renders COMMAND ${PROJECT_SOURCE_DIR}/tests/tree/check_readme.sh ${PROJECT_SOURCE_DIR}/README.md)
set_tests_properties(readme.renders PROPERTIES LABELS tree)

# The unit tests' names stay the same from build to build.
add_test(NAME tree.unit_test_names COMMAND ${PROJECT_SOURCE_DIR}/tests/tree/check_unit_test_names.sh
  ${CMAKE_CTEST_COMMAND} ${PROJECT_BINARY_DIR})
set_tests_properties(tree.unit_test_names PROPERTIES LABELS tree)

# --update over the shipped scenarios (copies of them) changes no byte.
set(name scenarios.update_changes_nothing)
add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/tests/tree/check_update_unchanged.sh $<TARGET_FILE:standin>
  ${PROJECT_SOURCE_DIR}/tests/plugin/scenarios ${PROJECT_BINARY_DIR}/update-unchanged)
set_tests_properties(${name} PROPERTIES LABELS tree TIMEOUT 300)
vacuize_flavour_tests(${name})

# The README's pictures are what the demo draws now, drawn by the build with
# a fixed date that scripts/test makes first.
add_test(NAME readme_pictures COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/pictures --check --built)
# Named by gtest's own names alone: a parameter's printed value (the bytes of
# a struct, a heap address among them) would make them differ from run to run.
gtest_discover_tests(vacuize_tests
  TEST_PREFIX "unit."
  NO_PRETTY_VALUES
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  DISCOVERY_TIMEOUT 60
  PROPERTIES LABELS unit)
# The discovery passes no list-valued properties on, so the sanitizer
# settings follow in a script CTest reads after the discovered tests.
file(WRITE ${PROJECT_BINARY_DIR}/unit_test_environment.cmake
  "set_tests_properties(\${vacuize_tests_TESTS} PROPERTIES ENVIRONMENT \"${VACUIZE_SANITIZER_ENVIRONMENT}\")\n")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${PROJECT_BINARY_DIR}/unit_test_environment.cmake)

# The converter program and the old `standin convert` give the kept bytes.
add_test(NAME converter.native.same_bytes_as_standin_convert
  COMMAND ${PROJECT_SOURCE_DIR}/tests/converter/scenefiles/compare_programs.sh $<TARGET_FILE:vacuize>
          $<TARGET_FILE:standin> ${PROJECT_BINARY_DIR}/program-cases)
set_tests_properties(converter.native.same_bytes_as_standin_convert PROPERTIES LABELS scenefile
  ENVIRONMENT "${VACUIZE_SANITIZER_ENVIRONMENT}")

# `vacuize convert` in a hostile file system, and kill -9 while it writes
# (the kills' subject writes output pairs as convert does, fast enough for
# many kills).
add_executable(scenefile_pair_writer ${PROJECT_SOURCE_DIR}/tests/converter/scenefiles/pair_writer.cpp)
target_link_libraries(scenefile_pair_writer PRIVATE host_everything)
add_test(NAME scenefile.file_faults
  COMMAND ${PROJECT_SOURCE_DIR}/tests/converter/scenefiles/file_faults.sh ${PROJECT_BINARY_DIR}/file-faults $<TARGET_FILE:vacuize>)
add_test(NAME scenefile.kill_during_write
  COMMAND ${PROJECT_SOURCE_DIR}/tests/converter/scenefiles/kill_during_write.sh $<TARGET_FILE:scenefile_pair_writer> 30
          ${PROJECT_BINARY_DIR}/kill-during-write)
set_tests_properties(scenefile.kill_during_write PROPERTIES
  ENVIRONMENT "STANDIN_FOR_KILLS=$<TARGET_FILE:vacuize>;${VACUIZE_SANITIZER_ENVIRONMENT}" TIMEOUT 240)
set_tests_properties(scenefile.file_faults PROPERTIES
  ENVIRONMENT "${VACUIZE_SANITIZER_ENVIRONMENT}" TIMEOUT 180)
# Names outside ASCII and a long path convert as a plain name does.
add_test(NAME scenefile.non_ascii_names
  COMMAND ${PROJECT_SOURCE_DIR}/tests/converter/scenefiles/non_ascii_names.sh ${PROJECT_BINARY_DIR}/non-ascii-names
          $<TARGET_FILE:vacuize> $<TARGET_FILE:vacuize>)
set_tests_properties(scenefile.non_ascii_names PROPERTIES LABELS scenefile ENVIRONMENT "${VACUIZE_SANITIZER_ENVIRONMENT}")
# SIGINT at random moments of a batch of large scenes, 50 times (and SIGTERM,
# SIGHUP), of convert and of restore.
add_test(NAME scenefile.interrupt_batch
  COMMAND ${PROJECT_SOURCE_DIR}/tests/converter/scenefiles/interrupt_batch.sh ${PROJECT_BINARY_DIR}/interrupt-batch 52 20000
          convert $<TARGET_FILE:vacuize>)
add_test(NAME scenefile.interrupt_restore_batch
  COMMAND ${PROJECT_SOURCE_DIR}/tests/converter/scenefiles/interrupt_batch.sh ${PROJECT_BINARY_DIR}/interrupt-batch 52 20000
          restore $<TARGET_FILE:vacuize>)
set_tests_properties(scenefile.interrupt_batch scenefile.interrupt_restore_batch PROPERTIES
  ENVIRONMENT "${VACUIZE_SANITIZER_ENVIRONMENT}" TIMEOUT 600)
# Converted and restored by the program, every kept scene comes back.
add_test(NAME scenefile.restore_round_trip
  COMMAND ${PROJECT_SOURCE_DIR}/tests/converter/scenefiles/restore_round_trip.sh ${PROJECT_BINARY_DIR}/restore-round-trip
          $<TARGET_FILE:vacuize>)
set_tests_properties(scenefile.restore_round_trip PROPERTIES
  ENVIRONMENT "${VACUIZE_SANITIZER_ENVIRONMENT}" TIMEOUT 180)
set_tests_properties(scenefile.file_faults scenefile.kill_during_write scenefile.interrupt_batch
  scenefile.interrupt_restore_batch scenefile.restore_round_trip PROPERTIES
  LABELS scenefile)
# What `cmake --install` puts under a prefix runs from there.
add_test(NAME install.programs_and_module
  COMMAND ${PROJECT_SOURCE_DIR}/tests/converter/scenefiles/check_install.sh ${PROJECT_BINARY_DIR} ${PROJECT_BINARY_DIR}/install-check)
# The converter's reference and its results for machines.
add_test(NAME converter.help_matches_man_page
  COMMAND python3 ${PROJECT_SOURCE_DIR}/tests/converter/scenefiles/check_reference.py $<TARGET_FILE:vacuize>
          ${PROJECT_BINARY_DIR}/vacuize.1)
add_test(NAME converter.json_results_match_schema
  COMMAND python3 ${PROJECT_SOURCE_DIR}/tests/converter/scenefiles/check_json_results.py $<TARGET_FILE:vacuize>
          ${PROJECT_SOURCE_DIR}/docs/convert-result.schema.json ${PROJECT_SOURCE_DIR}/docs/restore-result.schema.json
          ${PROJECT_BINARY_DIR}/json-results)
set_tests_properties(converter.json_results_match_schema PROPERTIES ENVIRONMENT "${VACUIZE_SANITIZER_ENVIRONMENT}")
add_test(NAME converter.killed_batch_run_again
  COMMAND ${PROJECT_SOURCE_DIR}/tests/converter/scenefiles/kill_batch_rerun.sh $<TARGET_FILE:vacuize>
          ${PROJECT_BINARY_DIR}/killed-batch 20)
set_tests_properties(converter.killed_batch_run_again PROPERTIES ENVIRONMENT "${VACUIZE_SANITIZER_ENVIRONMENT}"
  TIMEOUT 120 LABELS scenefile)
