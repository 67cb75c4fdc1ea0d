# Tests of the release archives (cmake/release.cmake). The native flavour
# checks the Linux archive, packed from two Release builds in differently
# named folders that scripts/package and scripts/test make; the 64-bit
# Windows flavour checks the ZIP, whose converter it runs under Wine.
if(NOT WIN32)
  set(VACUIZE_LINUX_RELEASE_BUILDS ${PROJECT_SOURCE_DIR}/build/linux-release
    ${PROJECT_SOURCE_DIR}/build/linux-release-again CACHE STRING
    "The two Release builds, in differently named folders, whose Linux archives must be the same bytes")
  set(built "")
  set(packs "")
  foreach(build ${VACUIZE_LINUX_RELEASE_BUILDS})
    list(APPEND built ${build}/pack_release ${build}/vacuize ${build}/vacuize.so)
    list(APPEND packs ${build}/pack_release)
  endforeach()
  set(name precondition.native.linux-release-builds)
  add_test(NAME ${name} COMMAND ${VACUIZE_TEST_SCRIPTS}/check_release_built.sh ${built})
  set_tests_properties(${name} PROPERTIES LABELS precondition FIXTURES_SETUP linux-release-builds)

  set(name package.native.linux_archive)
  add_test(NAME ${name} COMMAND ${VACUIZE_TEST_SCRIPTS}/check_linux_tarball.sh ${packs}
    vacuize-${PROJECT_VERSION} ${PROJECT_VERSION} ${VACUIZE_BUILD_EPOCH})
  set_tests_properties(${name} PROPERTIES LABELS package TIMEOUT 120 FIXTURES_REQUIRED linux-release-builds)
elseif(VACUIZE_FLAVOUR STREQUAL windows64)
  set(name package.${VACUIZE_FLAVOUR}.release_zip)
  add_test(NAME ${name} COMMAND ${VACUIZE_TEST_SCRIPTS}/check_windows_zip.sh
    ${PROJECT_BINARY_DIR}/pack_release vacuize-${PROJECT_VERSION} ${PROJECT_VERSION} ${VACUIZE_BUILD_EPOCH})
  vacuize_wine_tests(${name})
  set_tests_properties(${name} PROPERTIES LABELS package TIMEOUT 300)
  set_property(TEST ${name} APPEND PROPERTY FIXTURES_REQUIRED windows-build)
endif()
