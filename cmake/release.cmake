# The release: the Windows ZIP (both widths' modules and the 64-bit
# converter, cmake/release/pack_windows_zip.sh) and the Linux archive (the
# converter and the native module, cmake/release/pack_linux_tarball.sh), each
# with the install text, the licence and the third-party notices. The build
# that packs one (windows64, or a native Release build with
# VACUIZE_LINUX_RELEASE) holds pack_release, which packs that build's files
# into the folder given. Its programs and modules are stripped and the
# Windows ones carry no time stamp.

# The notices of what the converter contains, from the Debian packages that
# supplied it; collected on every build, so that a package's update shows.
set(VACUIZE_NOTICES ${VACUIZE_GENERATED}/THIRD-PARTY-NOTICES.txt)
add_custom_target(release_notices ALL
  COMMAND ${PROJECT_SOURCE_DIR}/cmake/release/third_party_notices.sh ${VACUIZE_NOTICES}
  BYPRODUCTS ${VACUIZE_NOTICES}
  COMMENT "Collecting the third-party notices")

# Writes pack_release, which runs PACK_SCRIPT with the folder it is given,
# the release's name and moment, then the files given.
function(vacuize_pack_release pack_script)
  list(JOIN ARGN "' '" files)
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/pack_release CONTENT
"#!/bin/sh
# Packs the release of this build into the folder given (made by the build).
exec '${PROJECT_SOURCE_DIR}/cmake/release/${pack_script}' \"$1\" vacuize-${PROJECT_VERSION} ${VACUIZE_BUILD_EPOCH} \\
  '${files}'
" FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endfunction()

if(NOT WIN32)
  option(VACUIZE_LINUX_RELEASE "Build for the Linux archive: the C++ runtime linked in, stripped, pack_release" OFF)
  if(NOT VACUIZE_LINUX_RELEASE)
    return()
  endif()
  if(NOT CMAKE_BUILD_TYPE STREQUAL Release OR VACUIZE_SANITIZE)
    message(FATAL_ERROR "VACUIZE_LINUX_RELEASE needs CMAKE_BUILD_TYPE=Release and no VACUIZE_SANITIZE")
  endif()
  # A farm node may have nothing but the C library: the C++ and GCC runtimes
  # are linked in.
  foreach(target vacuize vacuize_module)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc -s)
  endforeach()
  configure_file(${PROJECT_SOURCE_DIR}/cmake/release/INSTALL-linux.txt.in ${VACUIZE_GENERATED}/INSTALL.txt @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${VACUIZE_GENERATED}/LICENSE.txt COPYONLY)
  vacuize_pack_release(pack_linux_tarball.sh $<TARGET_FILE:vacuize> $<TARGET_FILE:vacuize_module>
    ${VACUIZE_GENERATED}/INSTALL.txt ${VACUIZE_GENERATED}/LICENSE.txt ${VACUIZE_NOTICES})
  return()
endif()

configure_file(${PROJECT_SOURCE_DIR}/cmake/release/version.rc.in ${VACUIZE_GENERATED}/version.rc @ONLY)
target_sources(vacuize_module PRIVATE ${VACUIZE_GENERATED}/version.rc)
foreach(target vacuize_module vacuize standin)
  target_link_options(${target} PRIVATE -Wl,--no-insert-timestamp $<$<CONFIG:Release>:-s>)
endforeach()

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

configure_file(${PROJECT_SOURCE_DIR}/cmake/release/INSTALL-windows.txt.in ${VACUIZE_GENERATED}/INSTALL.txt
  @ONLY NEWLINE_STYLE DOS)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${VACUIZE_GENERATED}/LICENSE.txt @ONLY NEWLINE_STYLE DOS)
# The notices keep Debian's LF line ends, which Notepad shows since Windows 10.
vacuize_pack_release(pack_windows_zip.sh ${VACUIZE_OTHER_WIDTH_MODULE} $<TARGET_FILE:vacuize_module>
  $<TARGET_FILE:vacuize> ${VACUIZE_GENERATED}/INSTALL.txt ${VACUIZE_GENERATED}/LICENSE.txt ${VACUIZE_NOTICES})
