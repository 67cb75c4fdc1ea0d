# The failure sweeps: whole activations through the stand-in with every heap
# request refused in turn, every service withheld, long and odd texts, many
# activations and many loads. They count the plug-in's heap through the
# sanitizer's hooks, so they build with the sanitizers only.
file(GLOB VACUIZE_SWEEP_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/sweeps/*.cpp)
add_executable(vacuize_sweeps ${VACUIZE_SWEEP_SOURCES})
target_link_libraries(vacuize_sweeps PRIVATE vacuize_core standin_core GTest::gtest_main pthread)
target_compile_options(vacuize_sweeps PRIVATE -Wall -Wextra)
target_compile_definitions(vacuize_sweeps PRIVATE VACUIZE_MODULE_PATH="$<TARGET_FILE:vacuize_module>")
add_dependencies(vacuize_sweeps vacuize_module)
