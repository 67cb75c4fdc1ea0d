find_package(benchmark REQUIRED)
file(GLOB VACUIZE_BENCH_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/*.cpp)
add_executable(vacuize_bench ${VACUIZE_BENCH_SOURCES})
target_link_libraries(vacuize_bench PRIVATE vacuize_core host_everything benchmark::benchmark)
# Line tables for bench/count_instructions, which tells the plug-in's
# instructions from the host's by their source files; the code is the same.
foreach(layer ${VACUIZE_PLUGIN_LAYERS} ${VACUIZE_HOST_LAYERS})
  target_compile_options(${layer} PRIVATE -g)
endforeach()
target_compile_options(vacuize_bench PRIVATE -g)
target_compile_definitions(vacuize_bench PRIVATE VACUIZE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
# The converter's benchmark (bench/convert_ratio.sh): a generated scene, and
# the one-pass rewrite it is measured against.
foreach(program one_pass_rewrite generated_scene)
  add_executable(${program} ${PROJECT_SOURCE_DIR}/bench/programs/${program}.cpp)
  target_link_libraries(${program} PRIVATE host_everything)
endforeach()
