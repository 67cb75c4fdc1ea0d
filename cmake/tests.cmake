find_package(GTest REQUIRED)
file(GLOB VACUIZE_UNIT_TESTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/unit/*.cpp)
add_executable(vacuize_tests ${VACUIZE_UNIT_TESTS})
target_link_libraries(vacuize_tests PRIVATE vacuize_core standin_core GTest::gtest_main pthread)
target_compile_options(vacuize_tests PRIVATE -Wall -Wextra)
target_compile_definitions(vacuize_tests PRIVATE
  VACUIZE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  VACUIZE_MODULE_PATH="$<TARGET_FILE:vacuize_module>"
  STANDIN_PATH="$<TARGET_FILE:standin>")
add_dependencies(vacuize_tests vacuize_module standin)

# Modules the loader must refuse.
add_library(broken_sync_module MODULE ${PROJECT_SOURCE_DIR}/tests/module/broken_module.cpp)
target_compile_definitions(broken_sync_module PRIVATE BROKEN_SYNC_WORD)
add_library(serverless_module MODULE ${PROJECT_SOURCE_DIR}/tests/module/broken_module.cpp)
target_compile_definitions(serverless_module PRIVATE BROKEN_WITHOUT_SERVER)
foreach(broken broken_sync_module serverless_module)
  target_include_directories(${broken} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${broken} PRIVATE vacuize_build_settings)
  set_target_properties(${broken} PROPERTIES PREFIX "")
  add_dependencies(vacuize_tests ${broken})
endforeach()
target_compile_definitions(vacuize_tests PRIVATE
  BROKEN_SYNC_MODULE_PATH="$<TARGET_FILE:broken_sync_module>"
  SERVERLESS_MODULE_PATH="$<TARGET_FILE:serverless_module>")

# The README's pictures are what the demo draws now (built apart, with a fixed date).
add_test(NAME readme_pictures COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/pictures --check)
