# The Windows flavour's tests run under Wine, in a prefix of the build's own.
# One Wine server serves the whole run: the fixture starts it before the
# first test that needs it and stops it after the last.
set(VACUIZE_WINE_PREFIX ${PROJECT_BINARY_DIR}/wine-prefix CACHE PATH "Wine prefix the Windows tests run in")
set(VACUIZE_WINE_ENVIRONMENT
  "WINEPREFIX=${VACUIZE_WINE_PREFIX}"
  "WINEDEBUG=-all"
  "WINEDLLOVERRIDES=mscoree,mshtml=")
# The 64-bit flavour's prefix must be a 64-bit one, whatever the machine's
# default; each build folder has a prefix and a server of its own, so the
# two flavours' runs never share one.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  list(APPEND VACUIZE_WINE_ENVIRONMENT "WINEARCH=win64")
endif()

add_test(NAME wine.start COMMAND ${PROJECT_SOURCE_DIR}/tests/wine/start_wine.sh ${PROJECT_BINARY_DIR}/wine-logs)
add_test(NAME wine.stop COMMAND wineserver -k)
set_tests_properties(wine.start PROPERTIES FIXTURES_SETUP wine TIMEOUT 300)
set_tests_properties(wine.stop PROPERTIES FIXTURES_CLEANUP wine)
set_tests_properties(wine.start wine.stop PROPERTIES LABELS wine
  ENVIRONMENT "${VACUIZE_WINE_ENVIRONMENT}" ENVIRONMENT_MODIFICATION "DISPLAY=unset:")

# Tests whose programs run under Wine: headless, in the prefix, on the server.
function(vacuize_wine_tests)
  set_tests_properties(${ARGN} PROPERTIES FIXTURES_REQUIRED wine
    ENVIRONMENT "${VACUIZE_WINE_ENVIRONMENT}" ENVIRONMENT_MODIFICATION "DISPLAY=unset:")
endfunction()
