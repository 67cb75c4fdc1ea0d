# The unit tests, each one a CTest test of its own, under ASan and UBSan.
find_package(GTest REQUIRED)
include(GoogleTest)
file(GLOB VACUIZE_UNIT_TESTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/*/unit/*.cpp)
add_executable(vacuize_tests ${VACUIZE_UNIT_TESTS})
target_link_libraries(vacuize_tests PRIVATE vacuize_core host_everything GTest::gtest_main pthread)
target_include_directories(vacuize_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
target_sources(vacuize_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/standin_run.cpp ${PROJECT_SOURCE_DIR}/tests/tree/test_folder_layers.cpp)
target_compile_options(vacuize_tests PRIVATE -Wall -Wextra)
target_compile_definitions(vacuize_tests PRIVATE
  VACUIZE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  VACUIZE_MODULE_PATH="$<TARGET_FILE:vacuize_module>"
  STANDIN_PATH="$<TARGET_FILE:standin>")
add_dependencies(vacuize_tests vacuize_module standin)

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

# --update over the shipped scenarios (copies of them) changes no byte.
set(name scenarios.update_changes_nothing)
add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/tests/tree/check_update_unchanged.sh $<TARGET_FILE:standin>
  ${PROJECT_SOURCE_DIR}/tests/plugin/scenarios ${PROJECT_BINARY_DIR}/update-unchanged)
set_tests_properties(${name} PROPERTIES LABELS tree TIMEOUT 300)
vacuize_flavour_tests(${name})

# The README's pictures are what the demo draws now, drawn by the build with
# a fixed date that scripts/test makes first.
add_test(NAME readme_pictures COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/pictures --check --built)
gtest_discover_tests(vacuize_tests
  TEST_PREFIX "unit."
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  DISCOVERY_TIMEOUT 60
  PROPERTIES LABELS unit)
# The discovery passes no list-valued properties on, so the sanitizer
# settings follow in a script CTest reads after the discovered tests.
file(WRITE ${PROJECT_BINARY_DIR}/unit_test_environment.cmake
  "set_tests_properties(\${vacuize_tests_TESTS} PROPERTIES ENVIRONMENT \"${VACUIZE_SANITIZER_ENVIRONMENT}\")\n")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${PROJECT_BINARY_DIR}/unit_test_environment.cmake)

# `standin convert` in a hostile file system, and kill -9 while it writes
# (the kills' subject writes output pairs as convert does, fast enough for
# many kills).
add_executable(scenefile_pair_writer ${PROJECT_SOURCE_DIR}/tests/converter/scenefiles/pair_writer.cpp)
target_link_libraries(scenefile_pair_writer PRIVATE host_everything)
add_test(NAME scenefile.file_faults
  COMMAND ${PROJECT_SOURCE_DIR}/tests/converter/scenefiles/file_faults.sh ${PROJECT_BINARY_DIR}/file-faults $<TARGET_FILE:standin>)
add_test(NAME scenefile.kill_during_write
  COMMAND ${PROJECT_SOURCE_DIR}/tests/converter/scenefiles/kill_during_write.sh $<TARGET_FILE:scenefile_pair_writer> 30
          ${PROJECT_BINARY_DIR}/kill-during-write)
set_tests_properties(scenefile.kill_during_write PROPERTIES
  ENVIRONMENT "STANDIN_FOR_KILLS=$<TARGET_FILE:standin>;${VACUIZE_SANITIZER_ENVIRONMENT}" TIMEOUT 240)
set_tests_properties(scenefile.file_faults PROPERTIES
  ENVIRONMENT "${VACUIZE_SANITIZER_ENVIRONMENT}" TIMEOUT 180)
# Converted and restored by the program, every kept scene comes back.
add_test(NAME scenefile.restore_round_trip
  COMMAND ${PROJECT_SOURCE_DIR}/tests/converter/scenefiles/restore_round_trip.sh ${PROJECT_BINARY_DIR}/restore-round-trip
          $<TARGET_FILE:vacuize>)
set_tests_properties(scenefile.restore_round_trip PROPERTIES
  ENVIRONMENT "${VACUIZE_SANITIZER_ENVIRONMENT}" TIMEOUT 180)
set_tests_properties(scenefile.file_faults scenefile.kill_during_write scenefile.restore_round_trip PROPERTIES
  LABELS scenefile)
# What `cmake --install` puts under a prefix runs from there.
add_test(NAME install.standin_and_module
  COMMAND ${PROJECT_SOURCE_DIR}/tests/converter/scenefiles/check_install.sh ${PROJECT_BINARY_DIR} ${PROJECT_BINARY_DIR}/install-check)
