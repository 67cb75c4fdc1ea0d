# The build refuses an include that reaches up a layer or across to one not
# linked: a probe of one line is compiled with exactly a layer's settings,
# once with a header it uses and once with one it must not see
# (tests/tree/probe_layer_includes.cmake). Nothing is built but the probes.
#
# vacuize_layer_probe(TEST LAYER ALLOWED header... REFUSED header...)
function(vacuize_layer_probe test layer)
  cmake_parse_arguments(PROBE "" "" "ALLOWED;REFUSED" ${ARGN})
  set(settings ${PROJECT_BINARY_DIR}/layer-probes/${test}.cmake)
  file(GENERATE OUTPUT ${settings} CONTENT
"set(PROBE_LAYER ${layer})
set(PROBE_COMPILER [==[${CMAKE_CXX_COMPILER}]==])
set(PROBE_INCLUDES [==[$<TARGET_PROPERTY:${layer},INCLUDE_DIRECTORIES>]==])
set(PROBE_DEFINITIONS [==[$<TARGET_PROPERTY:${layer},COMPILE_DEFINITIONS>]==])
set(PROBE_OPTIONS [==[$<TARGET_PROPERTY:${layer},COMPILE_OPTIONS>]==])
set(PROBE_ALLOWED [==[${PROBE_ALLOWED}]==])
set(PROBE_REFUSED [==[${PROBE_REFUSED}]==])
set(PROBE_FOLDER [==[${PROJECT_BINARY_DIR}/layer-probes/${test}]==])
")
  add_test(NAME ${test} COMMAND ${CMAKE_COMMAND} -DSETTINGS=${settings}
    -P ${PROJECT_SOURCE_DIR}/tests/tree/probe_layer_includes.cmake)
  set_tests_properties(${test} PROPERTIES LABELS tree)
endfunction()

# The record is below the session and the scene; the stand-in's scenarios
# do not see the converter beside them.
vacuize_layer_probe(layers.build_refuses_an_include_up_a_layer host_record
  ALLOWED record/line_kind.h abi/host_api.h
  REFUSED session/session.h scene/scene.h)
vacuize_layer_probe(layers.build_refuses_an_include_across standin_scenario
  ALLOWED scenario/scenario.h session/session.h platform/files.h
  REFUSED scenefile/scene_reader.h)
