find_package(benchmark REQUIRED)
file(GLOB VACUIZE_BENCH_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/*.cpp)
add_executable(vacuize_bench ${VACUIZE_BENCH_SOURCES})
target_link_libraries(vacuize_bench PRIVATE vacuize_core standin_core benchmark::benchmark)
