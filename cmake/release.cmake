# The release: each Windows module carries a version resource, no time stamp
# and (in a release build) no symbols, and so does the converter. The 64-bit
# build packs the release ZIP (cmake/release/pack_release.sh) from both
# widths' modules, its converter, the install text and the licence; its
# build folder holds pack_release, which does that with this build's files.
if(NOT WIN32)
  return()
endif()

configure_file(${PROJECT_SOURCE_DIR}/cmake/release/version.rc.in ${VACUIZE_GENERATED}/version.rc @ONLY)
target_sources(vacuize_module PRIVATE ${VACUIZE_GENERATED}/version.rc)
target_link_options(vacuize_module PRIVATE -Wl,--no-insert-timestamp $<$<CONFIG:Release>:-s>)
target_link_options(standin PRIVATE -Wl,--no-insert-timestamp $<$<CONFIG:Release>:-s>)

# The module of the other width: the one this build's stand-in must refuse,
# and (for the 64-bit build) the release's 32-bit module.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(VACUIZE_OTHER_FLAVOUR windows)
else()
  set(VACUIZE_OTHER_FLAVOUR windows64)
endif()
set(VACUIZE_OTHER_WIDTH_MODULE ${PROJECT_SOURCE_DIR}/build/${VACUIZE_OTHER_FLAVOUR}/vacuize.p CACHE FILEPATH
  "The module of the other Windows width, which this stand-in must refuse and the release packs")
if(NOT CMAKE_SIZEOF_VOID_P EQUAL 8)
  return()
endif()

configure_file(${PROJECT_SOURCE_DIR}/cmake/release/INSTALL.txt.in ${VACUIZE_GENERATED}/INSTALL.txt
  @ONLY NEWLINE_STYLE DOS)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${VACUIZE_GENERATED}/LICENSE.txt @ONLY NEWLINE_STYLE DOS)
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/pack_release CONTENT
"#!/bin/sh
# Packs the release ZIP of this build into the folder given (made by the build).
exec '${PROJECT_SOURCE_DIR}/cmake/release/pack_release.sh' \"$1\" vacuize-${PROJECT_VERSION} ${VACUIZE_BUILD_EPOCH} \\
  '${VACUIZE_OTHER_WIDTH_MODULE}' '$<TARGET_FILE:vacuize_module>' '$<TARGET_FILE:standin>' \\
  '${VACUIZE_GENERATED}/INSTALL.txt' '${VACUIZE_GENERATED}/LICENSE.txt'
" FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
