find_package(GTest REQUIRED)
file(GLOB VACUIZE_UNIT_TESTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/unit/*.cpp)
add_executable(vacuize_tests ${VACUIZE_UNIT_TESTS})
target_link_libraries(vacuize_tests PRIVATE vacuize_core standin_core GTest::gtest_main pthread)
target_compile_options(vacuize_tests PRIVATE -Wall -Wextra)
target_compile_definitions(vacuize_tests PRIVATE
  VACUIZE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  VACUIZE_MODULE_PATH="$<TARGET_FILE:vacuize_module>")
add_dependencies(vacuize_tests vacuize_module)
