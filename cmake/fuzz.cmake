# libFuzzer targets (clang): the scenario loader, the scene reader (and
# writer) and the object counter on arbitrary bytes, and
# whole fuzzed runs through the stand-in in-process. The plug-in and the
# stand-in are instrumented for coverage; scripts/fuzz builds and runs them.
foreach(layer ${VACUIZE_PLUGIN_LAYERS} ${VACUIZE_HOST_LAYERS})
  target_compile_options(${layer} PRIVATE -fsanitize=fuzzer-no-link)
endforeach()
# Size checks written for the 32-bit host are always false on 64-bit, which
# clang (unlike GCC) warns about.
foreach(layer ${VACUIZE_PLUGIN_LAYERS})
  target_compile_options(${layer} PRIVATE -Wno-tautological-constant-out-of-range-compare)
endforeach()


foreach(target scenario_loader run scene_reader object_counter convert restore)
  add_executable(fuzz_${target} ${PROJECT_SOURCE_DIR}/tests/fuzz/fuzz_${target}.cpp)
  target_link_libraries(fuzz_${target} PRIVATE vacuize_core host_everything)
  target_include_directories(fuzz_${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  target_compile_options(fuzz_${target} PRIVATE -Wall -Wextra -fsanitize=fuzzer)
  target_link_options(fuzz_${target} PRIVATE -fsanitize=fuzzer)
endforeach()
