# Tests of the Windows flavour alone: each scenario's transcript and scenes
# the same as the native build's, and the release ZIP.
set(VACUIZE_NATIVE_STANDIN ${PROJECT_SOURCE_DIR}/build/native/standin CACHE FILEPATH
  "The native build's stand-in, whose transcripts the Windows build's must equal")

foreach(scenario ${VACUIZE_SCENARIOS})
  get_filename_component(scenario_name ${scenario} NAME_WE)
  set(name same-transcript.${scenario_name})
  add_test(NAME ${name}
    COMMAND ${PROJECT_SOURCE_DIR}/tests/wine/compare_transcripts.sh ${VACUIZE_NATIVE_STANDIN}
            $<TARGET_FILE:standin> ${scenario} ${PROJECT_BINARY_DIR}/transcripts
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  set_tests_properties(${name} PROPERTIES LABELS "compare")
  vacuize_wine_tests(${name})
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "${VACUIZE_SANITIZER_ENVIRONMENT}")
endforeach()

# Real scene files converted with the Windows module give the native bytes.
set(name same-converted-scenes)
add_test(NAME ${name}
  COMMAND ${PROJECT_SOURCE_DIR}/tests/scenefiles/compare_windows.sh ${VACUIZE_NATIVE_STANDIN}
          $<TARGET_FILE:standin> ${PROJECT_BINARY_DIR}/converted-scenes
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
set_tests_properties(${name} PROPERTIES LABELS "compare")
vacuize_wine_tests(${name})
set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "${VACUIZE_SANITIZER_ENVIRONMENT}")

# The Windows stand-in's convert in a hostile file system.
set(name scenefile.file_faults_under_wine)
add_test(NAME ${name}
  COMMAND ${PROJECT_SOURCE_DIR}/tests/scenefiles/file_faults.sh ${PROJECT_BINARY_DIR}/file-faults
          wine $<TARGET_FILE:standin>)
vacuize_wine_tests(${name})
set_tests_properties(${name} PROPERTIES LABELS "scenefile" TIMEOUT 300)

# The sweeps' scenario files with the Windows module under Wine.
set(name sweep.same-under-wine)
add_test(NAME ${name}
  COMMAND ${PROJECT_SOURCE_DIR}/tests/sweeps/compare_under_wine.sh ${PROJECT_SOURCE_DIR}/build/native
          $<TARGET_FILE:standin> ${PROJECT_BINARY_DIR}/sweeps
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
set_tests_properties(${name} PROPERTIES LABELS "sweep" TIMEOUT 300)
vacuize_wine_tests(${name})
set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "${VACUIZE_SANITIZER_ENVIRONMENT}")

set(name package.zip_version_resource)
add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/tests/module/check_package.sh
  ${PROJECT_BINARY_DIR}/CPackConfig.cmake vacuize-${PROJECT_VERSION}-win32 ${PROJECT_VERSION})
set_tests_properties(${name} PROPERTIES LABELS package TIMEOUT 120)
