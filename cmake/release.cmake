# The release: the Windows module carries a version resource, no time stamp
# and (in a release build) no symbols; it installs with its install text and
# licence, and CPack puts those three into a ZIP.
if(NOT WIN32)
  return()
endif()

configure_file(${PROJECT_SOURCE_DIR}/cmake/release/version.rc.in ${VACUIZE_GENERATED}/version.rc @ONLY)
target_sources(vacuize_module PRIVATE ${VACUIZE_GENERATED}/version.rc)
target_link_options(vacuize_module PRIVATE -Wl,--no-insert-timestamp $<$<CONFIG:Release>:-s>)

configure_file(${PROJECT_SOURCE_DIR}/cmake/release/INSTALL.txt.in ${VACUIZE_GENERATED}/INSTALL.txt
  @ONLY NEWLINE_STYLE DOS)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${VACUIZE_GENERATED}/LICENSE.txt @ONLY NEWLINE_STYLE DOS)
install(FILES $<TARGET_FILE:vacuize_module> ${VACUIZE_GENERATED}/INSTALL.txt ${VACUIZE_GENERATED}/LICENSE.txt
  DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME vacuize)
set(CPACK_PACKAGE_VENDOR "KX-R")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Null Object Replacement Tool for Lightwave 3D")
set(CPACK_PACKAGE_FILE_NAME vacuize-${PROJECT_VERSION}-win32)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
