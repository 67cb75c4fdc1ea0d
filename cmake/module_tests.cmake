# CTest tests of the built module, in both flavours: the module checks, one
# test per scenario file, the isolation test and the reproducible build. The
# Windows flavours' programs run under Wine (cmake/wine.cmake). The flavour
# names the tests, as the presets do: native, windows (32-bit) or windows64.
if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(VACUIZE_FLAVOUR windows64)
  include(cmake/wine.cmake)
elseif(WIN32)
  set(VACUIZE_FLAVOUR windows)
  include(cmake/wine.cmake)
else()
  set(VACUIZE_FLAVOUR native)
endif()
set(VACUIZE_TEST_SCRIPTS ${PROJECT_SOURCE_DIR}/tests/plugin/module)

# Sanitizer reports end the test with a failure; leaks count as errors.
set(VACUIZE_SANITIZER_ENVIRONMENT
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")

# Gives tests the environment their flavour's programs run in.
function(vacuize_flavour_tests)
  if(WIN32)
    vacuize_wine_tests(${ARGN})
  elseif(VACUIZE_SANITIZE)
    set_tests_properties(${ARGN} PROPERTIES ENVIRONMENT "${VACUIZE_SANITIZER_ENVIRONMENT}")
  endif()
endfunction()

if(WIN32)
  set(module_checks exports internal-name data-export system-imports no-timestamp machine)
else()
  set(module_checks exports)
endif()
math(EXPR module_bits "${CMAKE_SIZEOF_VOID_P} * 8")
foreach(check ${module_checks})
  set(name module.${VACUIZE_FLAVOUR}.${check})
  add_test(NAME ${name}
    COMMAND ${VACUIZE_TEST_SCRIPTS}/check_module.sh ${check} $<TARGET_FILE:vacuize_module> ${module_bits})
  set_tests_properties(${name} PROPERTIES LABELS module)
endforeach()

# A module path that names no regular file is refused at once, by name: a
# fifo would otherwise wait for a writer, a device never end.
set(refused_modules "fifo:is not a regular file" "folder:is a folder, not a file" "device:is not a regular file")
foreach(refused ${refused_modules})
  string(REPLACE ":" ";" refused "${refused}")
  list(GET refused 0 kind)
  list(GET refused 1 reason)
  set(name module.${VACUIZE_FLAVOUR}.${kind}-refused)
  add_test(NAME ${name} COMMAND ${VACUIZE_TEST_SCRIPTS}/check_refused_module.sh ${kind} "--module: module path ${reason}"
    ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:standin>)
  set_tests_properties(${name} PROPERTIES LABELS module WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  vacuize_flavour_tests(${name})
endforeach()

# A scenario file added to tests/plugin/scenarios is a test on the next build.
file(GLOB VACUIZE_SCENARIOS CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
  ${PROJECT_SOURCE_DIR}/tests/plugin/scenarios/*.json)
foreach(scenario ${VACUIZE_SCENARIOS})
  get_filename_component(scenario_name ${scenario} NAME_WE)
  set(name scenario.${VACUIZE_FLAVOUR}.${scenario_name})
  add_test(NAME ${name} COMMAND standin run ${scenario} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  set_tests_properties(${name} PROPERTIES LABELS scenario)
  vacuize_flavour_tests(${name})
endforeach()

# Isolation: a scenario run with a module that dereferences null in its
# activation, and one with a module that never returns, each fail by name
# while a sound run next to them passes. They live in a CTest folder of their
# own, which the test runs and reads.
set(isolation_folder ${PROJECT_BINARY_DIR}/isolation)
set(isolation_scenario tests/plugin/scenarios/run_two_objects_default_options.json)
set(isolation_tests "")
foreach(kind sound crashing hanging)
  if(kind STREQUAL sound)
    set(module $<TARGET_FILE:vacuize_module>)
  else()
    set(module $<TARGET_FILE:${kind}_module>)
  endif()
  # Wine's crash report takes a second or two.
  if(kind STREQUAL hanging)
    set(timeout 5)
  else()
    set(timeout 30)
  endif()
  string(APPEND isolation_tests
    "add_test(isolation.${kind}_module ${CMAKE_CROSSCOMPILING_EMULATOR} \"$<TARGET_FILE:standin>\" run --module \"${module}\" ${isolation_scenario})\n"
    "set_tests_properties(isolation.${kind}_module PROPERTIES WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} TIMEOUT ${timeout})\n")
endforeach()
file(GENERATE OUTPUT ${isolation_folder}/CTestTestfile.cmake CONTENT "${isolation_tests}")
set(name isolation.${VACUIZE_FLAVOUR}.crash_and_hang_fail_by_name)
add_test(NAME ${name} COMMAND ${VACUIZE_TEST_SCRIPTS}/check_isolation.sh ${CMAKE_CTEST_COMMAND} ${isolation_folder})
set_tests_properties(${name} PROPERTIES LABELS isolation TIMEOUT 60)
vacuize_flavour_tests(${name})

# Two clean builds of the module in fresh folders give the same bytes. Not
# with the sanitizers: their tables name each source file by the path the
# compiler was given, and the logo's generated source lies in the build folder.
set(name reproducible.${VACUIZE_FLAVOUR}.module)
add_test(NAME ${name} COMMAND ${VACUIZE_TEST_SCRIPTS}/check_reproducible.sh ${PROJECT_SOURCE_DIR}
  $<TARGET_FILE_NAME:vacuize_module>
  -G ${CMAKE_GENERATOR} -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE} -DVACUIZE_SANITIZE=OFF
  -DVACUIZE_TESTS=OFF $<$<BOOL:${CMAKE_TOOLCHAIN_FILE}>:-DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}>)
set_tests_properties(${name} PROPERTIES LABELS reproducible TIMEOUT 300 PROCESSORS 4)
