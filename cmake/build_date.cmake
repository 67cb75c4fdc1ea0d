# The build date the About panel shows, the same for every flavour and every
# rebuild: SOURCE_DATE_EPOCH when it is set, else the date of the last commit.
# It is written as the compiler's __DATE__ would write it ("Mmm dd yyyy", a
# blank before a one-digit day).
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(build_epoch "$ENV{SOURCE_DATE_EPOCH}")
else()
  find_package(Git REQUIRED)
  execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE build_epoch OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE git_result ERROR_QUIET)
  if(NOT git_result EQUAL 0)
    message(FATAL_ERROR "No commit to take the build date from: set SOURCE_DATE_EPOCH")
  endif()
  # A new commit or checkout moves the date, so it configures again.
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --git-path logs/HEAD
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE head_log OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  get_filename_component(head_log "${head_log}" ABSOLUTE BASE_DIR ${PROJECT_SOURCE_DIR})
  if(EXISTS "${head_log}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${head_log}")
  endif()
endif()
if(NOT build_epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "The build date \"${build_epoch}\" is not a count of seconds since 1970")
endif()

# string(TIMESTAMP) reads the time from SOURCE_DATE_EPOCH.
set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} "${build_epoch}")
string(TIMESTAMP build_month "%m" UTC)
string(TIMESTAMP build_day "%d" UTC)
string(TIMESTAMP build_year "%Y" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")

set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
math(EXPR month_index "${build_month} - 1")
list(GET month_names ${month_index} build_month_name)
string(REGEX REPLACE "^0" " " build_day "${build_day}")
set(VACUIZE_BUILD_DATE "${build_month_name} ${build_day} ${build_year}")
# The release ZIP dates its entries at the same moment.
set(VACUIZE_BUILD_EPOCH "${build_epoch}")
message(STATUS "Build date: ${VACUIZE_BUILD_DATE}")
