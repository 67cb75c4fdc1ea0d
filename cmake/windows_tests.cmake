# Tests of the Windows flavours alone: each scenario's transcript and scenes
# the same as the native build's and the other width's module refused by
# name (the release ZIP's test is in cmake/release_tests.cmake). What they
# need from other builds is checked once, by a setup test of its own; the
# tests that need it are skipped when it fails.
set(VACUIZE_NATIVE_BUILD ${PROJECT_SOURCE_DIR}/build/native CACHE PATH
  "The native build, whose stand-in's transcripts the Windows build's must equal")
set(VACUIZE_NATIVE_STANDIN ${VACUIZE_NATIVE_BUILD}/standin)
set(VACUIZE_NATIVE_CONVERTER ${VACUIZE_NATIVE_BUILD}/vacuize)

# Setup tests: each holds when the files exist, and says which build makes them.
function(vacuize_precondition fixture build)
  set(name precondition.${VACUIZE_FLAVOUR}.${fixture})
  add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/tests/support/check_built.sh "the ${build} build"
    "cmake --preset ${build} && cmake --build build/${build}" ${ARGN})
  set_tests_properties(${name} PROPERTIES LABELS precondition FIXTURES_SETUP ${fixture})
endfunction()
vacuize_precondition(native-build native ${VACUIZE_NATIVE_STANDIN} ${VACUIZE_NATIVE_CONVERTER} ${VACUIZE_NATIVE_BUILD}/write_sweep_scenarios)
vacuize_precondition(${VACUIZE_OTHER_FLAVOUR}-build ${VACUIZE_OTHER_FLAVOUR} ${VACUIZE_OTHER_WIDTH_MODULE})

# Tests that compare with the native build, under Wine.
function(vacuize_native_comparison name)
  vacuize_wine_tests(${name})
  set_property(TEST ${name} APPEND PROPERTY FIXTURES_REQUIRED native-build)
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "${VACUIZE_SANITIZER_ENVIRONMENT}")
endfunction()

foreach(scenario ${VACUIZE_SCENARIOS})
  get_filename_component(scenario_name ${scenario} NAME_WE)
  set(name same-transcript.${VACUIZE_FLAVOUR}.${scenario_name})
  add_test(NAME ${name}
    COMMAND ${PROJECT_SOURCE_DIR}/tests/wine/compare_transcripts.sh ${VACUIZE_NATIVE_STANDIN}
            $<TARGET_FILE:standin> ${scenario} ${PROJECT_BINARY_DIR}/transcripts
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  set_tests_properties(${name} PROPERTIES LABELS "compare")
  vacuize_native_comparison(${name})
endforeach()

# Real scene files converted with the Windows module give the native bytes.
set(name same-converted-scenes.${VACUIZE_FLAVOUR})
add_test(NAME ${name}
  COMMAND ${PROJECT_SOURCE_DIR}/tests/converter/scenefiles/compare_windows.sh ${VACUIZE_NATIVE_CONVERTER}
          $<TARGET_FILE:vacuize> ${PROJECT_BINARY_DIR}/converted-scenes
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
set_tests_properties(${name} PROPERTIES LABELS "compare")
vacuize_native_comparison(${name})

# The Windows converter's restore gives every kept scene back.
set(name scenefile.restore_round_trip_under_wine)
add_test(NAME ${name}
  COMMAND ${PROJECT_SOURCE_DIR}/tests/converter/scenefiles/restore_round_trip.sh ${PROJECT_BINARY_DIR}/restore-round-trip
          wine $<TARGET_FILE:vacuize>)
vacuize_wine_tests(${name})
set_tests_properties(${name} PROPERTIES LABELS "scenefile" TIMEOUT 600)

# A scene over 1 GiB, more than a string holds in a 32-bit process, is
# converted and restored by the 32-bit converter.
if(VACUIZE_FLAVOUR STREQUAL windows)
  set(name scenefile.windows.large_scene)
  add_test(NAME ${name}
    COMMAND ${PROJECT_SOURCE_DIR}/tests/converter/scenefiles/large_scene.sh ${PROJECT_BINARY_DIR}/large-scene
            wine $<TARGET_FILE:vacuize>)
  vacuize_wine_tests(${name})
  set_tests_properties(${name} PROPERTIES LABELS "scenefile" TIMEOUT 600)
endif()

# The Windows stand-in's convert in a hostile file system.
set(name scenefile.file_faults_under_wine)
add_test(NAME ${name}
  COMMAND ${PROJECT_SOURCE_DIR}/tests/converter/scenefiles/file_faults.sh ${PROJECT_BINARY_DIR}/file-faults
          wine $<TARGET_FILE:vacuize>)
vacuize_wine_tests(${name})
set_tests_properties(${name} PROPERTIES LABELS "scenefile" TIMEOUT 300)

# Ctrl-C at random moments of a batch, given to its console by a program of
# this build (Wine ignores signals sent to its processes).
add_executable(console_interrupt ${PROJECT_SOURCE_DIR}/tests/wine/console_interrupt.cpp)
target_compile_options(console_interrupt PRIVATE -Wall -Wextra -Wpedantic)
target_link_libraries(console_interrupt PRIVATE shell32)
target_link_options(console_interrupt PRIVATE -static)
foreach(command convert restore)
  set(name scenefile.${VACUIZE_FLAVOUR}.interrupt_${command}_batch)
  add_test(NAME ${name}
    COMMAND ${PROJECT_SOURCE_DIR}/tests/converter/scenefiles/interrupt_batch.sh ${PROJECT_BINARY_DIR}/interrupt-batch 12 20000
            ${command} wine $<TARGET_FILE:vacuize>)
  vacuize_wine_tests(${name})
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT CONSOLE_INTERRUPT=$<TARGET_FILE:console_interrupt>)
  # One console made at a time: Wine may refuse one made beside another.
  set_tests_properties(${name} PROPERTIES LABELS "scenefile" TIMEOUT 600 RESOURCE_LOCK wine_console)
endforeach()

# Names outside the code page and a long path, read from the UTF-16 command
# line by both programs, give the native converter's bytes.
foreach(program vacuize standin)
  set(name scenefile.${VACUIZE_FLAVOUR}.non_ascii_names.${program})
  add_test(NAME ${name}
    COMMAND ${PROJECT_SOURCE_DIR}/tests/converter/scenefiles/non_ascii_names.sh
            ${PROJECT_BINARY_DIR}/non-ascii-names/${program} ${VACUIZE_NATIVE_BUILD}/vacuize wine $<TARGET_FILE:${program}>)
  set_tests_properties(${name} PROPERTIES LABELS "scenefile;compare" TIMEOUT 120)
  vacuize_native_comparison(${name})
endforeach()

# The sweeps' scenario files with the Windows module under Wine.
set(name sweep.${VACUIZE_FLAVOUR}.same-under-wine)
add_test(NAME ${name}
  COMMAND ${PROJECT_SOURCE_DIR}/tests/plugin/sweeps/compare_under_wine.sh ${VACUIZE_NATIVE_BUILD}
          $<TARGET_FILE:standin> ${PROJECT_BINARY_DIR}/sweeps
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
set_tests_properties(${name} PROPERTIES LABELS "sweep" TIMEOUT 300)
vacuize_native_comparison(${name})

# The module of the other width is refused by name, before the system tries it.
math(EXPR other_bits "96 - ${CMAKE_SIZEOF_VOID_P} * 8")
math(EXPR own_bits "${CMAKE_SIZEOF_VOID_P} * 8")
set(name module.${VACUIZE_FLAVOUR}.other-width-refused)
add_test(NAME ${name} COMMAND ${VACUIZE_TEST_SCRIPTS}/check_refused_module.sh ${VACUIZE_OTHER_WIDTH_MODULE}
  "vacuize\\.p is a ${other_bits}-bit module; this standin\\.exe is ${own_bits}-bit"
  ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:standin>)
set_tests_properties(${name} PROPERTIES LABELS module WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
vacuize_wine_tests(${name})
set_property(TEST ${name} APPEND PROPERTY FIXTURES_REQUIRED ${VACUIZE_OTHER_FLAVOUR}-build)

include(${PROJECT_SOURCE_DIR}/cmake/windows_sweeps.cmake)
