# Tests of the release archives (cmake/release.cmake): each packs its
# archive from two builds in differently named folders and compares them.
# The native flavour checks the Linux archive, packed from two Release
# builds that scripts/package and scripts/test make; the 64-bit Windows
# flavour checks the ZIP, packed from this build and from one more that they
# make, and runs its converter under Wine. The native flavour also runs the
# first Linux release build's converter under an address-space limit.

# A setup test that holds when the release builds' files are there.
function(vacuize_release_builds_precondition fixture)
  set(built "")
  foreach(build ${ARGN})
    list(APPEND built ${build}/pack_release ${build}/$<TARGET_FILE_NAME:vacuize>
      ${build}/$<TARGET_FILE_NAME:vacuize_module>)
  endforeach()
  set(name precondition.${VACUIZE_FLAVOUR}.${fixture})
  add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/tests/support/check_built.sh "the release builds"
    "scripts/package or scripts/test (build_releases in scripts/common.sh)" ${built})
  set_tests_properties(${name} PROPERTIES LABELS precondition FIXTURES_SETUP ${fixture})
endfunction()

if(NOT WIN32)
  set(VACUIZE_LINUX_RELEASE_BUILDS ${PROJECT_SOURCE_DIR}/build/linux-release
    ${PROJECT_SOURCE_DIR}/build/linux-release-again CACHE STRING
    "The two Release builds, in differently named folders, whose Linux archives must be the same bytes")
  vacuize_release_builds_precondition(linux-release-builds ${VACUIZE_LINUX_RELEASE_BUILDS})
  set(packs "")
  foreach(build ${VACUIZE_LINUX_RELEASE_BUILDS})
    list(APPEND packs ${build}/pack_release)
  endforeach()
  set(name package.native.linux_archive)
  add_test(NAME ${name} COMMAND ${VACUIZE_TEST_SCRIPTS}/check_linux_tarball.sh ${packs}
    vacuize-${PROJECT_VERSION} ${PROJECT_VERSION} ${VACUIZE_BUILD_EPOCH})
  set_tests_properties(${name} PROPERTIES LABELS package TIMEOUT 120 FIXTURES_REQUIRED linux-release-builds)
  # Under an address-space limit, which the sanitizer build cannot run
  # under, every run ends with its result or with out of memory.
  list(GET VACUIZE_LINUX_RELEASE_BUILDS 0 release)
  vacuize_release_builds_precondition(linux-release-build ${release})
  set(name scenefile.native.address_space_limit)
  add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/tests/converter/scenefiles/address_space_limit.sh
    ${release}/$<TARGET_FILE_NAME:vacuize> ${PROJECT_BINARY_DIR}/address-space-limit)
  set_tests_properties(${name} PROPERTIES LABELS scenefile TIMEOUT 600 FIXTURES_REQUIRED linux-release-build)
elseif(VACUIZE_FLAVOUR STREQUAL windows64)
  set(VACUIZE_WINDOWS64_AGAIN ${PROJECT_SOURCE_DIR}/build/windows64-release-again CACHE PATH
    "Another 64-bit Windows Release build, in a folder of another name, whose ZIP must be this build's bytes")
  vacuize_release_builds_precondition(windows64-release-again ${VACUIZE_WINDOWS64_AGAIN})
  set(name package.${VACUIZE_FLAVOUR}.release_zip)
  add_test(NAME ${name} COMMAND ${VACUIZE_TEST_SCRIPTS}/check_windows_zip.sh ${PROJECT_BINARY_DIR}/pack_release
    ${VACUIZE_WINDOWS64_AGAIN}/pack_release vacuize-${PROJECT_VERSION} ${PROJECT_VERSION} ${VACUIZE_BUILD_EPOCH})
  vacuize_wine_tests(${name})
  set_tests_properties(${name} PROPERTIES LABELS package TIMEOUT 300)
  set_property(TEST ${name} APPEND PROPERTY FIXTURES_REQUIRED windows-build windows64-release-again)
endif()
