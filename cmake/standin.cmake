# The stand-in host: a library (used by the program, the tests and the
# benchmarks) and the command-line program.
file(GLOB VACUIZE_STANDIN_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/host/*/*.cpp)
list(REMOVE_ITEM VACUIZE_STANDIN_SOURCES ${PROJECT_SOURCE_DIR}/host/cli/main.cpp)

set(VACUIZE_FONT_FILE /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf CACHE FILEPATH
  "Font the stand-in draws panel texts with")
add_custom_command(
  OUTPUT ${VACUIZE_GENERATED}/standin_font.cpp
  COMMAND ${CMAKE_COMMAND} -DINPUT=${VACUIZE_FONT_FILE}
          -DOUTPUT=${VACUIZE_GENERATED}/standin_font.cpp
          -P ${PROJECT_SOURCE_DIR}/cmake/embed_font.cmake
  DEPENDS ${VACUIZE_FONT_FILE} ${PROJECT_SOURCE_DIR}/cmake/embed_font.cmake
  COMMENT "Embedding the stand-in's font")

add_library(standin_core STATIC ${VACUIZE_STANDIN_SOURCES} ${VACUIZE_GENERATED}/standin_font.cpp)
# Debian's header-only libraries, copied so that the cross build sees them
# without the rest of the native /usr/include.
set(VACUIZE_SYSTEM_HEADERS ${PROJECT_BINARY_DIR}/system-headers)
file(COPY /usr/include/nlohmann /usr/include/CLI DESTINATION ${VACUIZE_SYSTEM_HEADERS})
file(COPY /usr/include/stb/stb_truetype.h /usr/include/stb/stb_image_write.h
  DESTINATION ${VACUIZE_SYSTEM_HEADERS}/stb)

target_include_directories(standin_core PUBLIC ${PROJECT_SOURCE_DIR}/host ${PROJECT_SOURCE_DIR}/src)
target_include_directories(standin_core SYSTEM PUBLIC ${VACUIZE_SYSTEM_HEADERS})
target_compile_options(standin_core PRIVATE -Wall -Wextra)
# The stand-in answers every host call of a big scenario: optimised a little
# even in the sanitizer build, whose checks -O1 keeps whole.
target_compile_options(standin_core PRIVATE $<$<CONFIG:Debug>:-O1>)
target_link_libraries(standin_core PUBLIC vacuize_build_settings)
if(NOT WIN32)
  target_link_libraries(standin_core PUBLIC ${CMAKE_DL_LIBS})
endif()

add_executable(standin ${PROJECT_SOURCE_DIR}/host/cli/main.cpp)
target_link_libraries(standin PRIVATE standin_core)
target_compile_options(standin PRIVATE -Wall -Wextra)
if(PROJECT_VERSION)
  target_compile_definitions(standin PRIVATE VACUIZE_VERSION="${PROJECT_VERSION}")
endif()
if(WIN32)
  # The host's main thread has 1 MiB of stack; the plug-in must live with it.
  target_link_options(standin PRIVATE -static -static-libgcc -static-libstdc++ -Wl,--stack,1048576)
endif()

# `cmake --install BUILD --prefix PREFIX` puts standin and the module side by
# side in PREFIX/bin, where standin finds the module by default.
if(NOT WIN32)
  install(TARGETS standin vacuize_module RUNTIME DESTINATION bin LIBRARY DESTINATION bin)
endif()
