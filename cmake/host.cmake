# The host: a core of layers that every program links (cmake/layers.cmake),
# the stand-in on it (standin) and the converter on it (vacuize).
set(VACUIZE_FONT_FILE /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf CACHE FILEPATH
  "Font the stand-in draws panel texts with")
add_custom_command(
  OUTPUT ${VACUIZE_GENERATED}/standin_font.cpp
  COMMAND ${CMAKE_COMMAND} -DINPUT=${VACUIZE_FONT_FILE}
          -DOUTPUT=${VACUIZE_GENERATED}/standin_font.cpp
          -P ${PROJECT_SOURCE_DIR}/cmake/embed_font.cmake
  DEPENDS ${VACUIZE_FONT_FILE} ${PROJECT_SOURCE_DIR}/cmake/embed_font.cmake
  COMMENT "Embedding the stand-in's font")

# Debian's header-only libraries, copied so that the cross build sees them
# without the rest of the native /usr/include.
set(VACUIZE_SYSTEM_HEADERS ${PROJECT_BINARY_DIR}/system-headers)
file(COPY /usr/include/nlohmann /usr/include/CLI DESTINATION ${VACUIZE_SYSTEM_HEADERS})
file(COPY /usr/include/stb/stb_truetype.h /usr/include/stb/stb_image_write.h
  DESTINATION ${VACUIZE_SYSTEM_HEADERS}/stb)
add_library(vacuize_system_headers INTERFACE)
target_include_directories(vacuize_system_headers SYSTEM INTERFACE ${VACUIZE_SYSTEM_HEADERS})

# The core: below every program.
vacuize_layer(host_platform host/platform STATIC)
vacuize_layer(host_record host/core/record STATIC USES vacuize_abi)
vacuize_layer(host_scene host/core/scene STATIC USES host_record vacuize_abi)
vacuize_layer(host_user host/core/user STATIC)
vacuize_layer(host_patterns host/core/patterns STATIC)
vacuize_layer(host_pictures host/core/pictures STATIC USES host_platform vacuize_system_headers
  SOURCES ${VACUIZE_GENERATED}/standin_font.cpp)
vacuize_layer(host_toolkits host/core/toolkits STATIC
  USES host_user host_pictures host_record vacuize_abi)
vacuize_layer(host_session host/core/session STATIC
  USES host_toolkits host_scene host_user host_pictures host_record vacuize_abi)
vacuize_layer(host_module host/core/module STATIC
  USES host_session host_toolkits host_scene host_user host_pictures host_record host_platform vacuize_abi)
set(VACUIZE_HOST_CORE host_module host_session host_toolkits host_pictures host_user host_scene host_record
  host_patterns host_platform)
if(NOT WIN32)
  target_link_libraries(host_platform PUBLIC ${CMAKE_DL_LIBS})
endif()

# The converter: scene files read, converted by the module and written.
vacuize_layer(converter_scenefile host/converter/scenefile STATIC
  USES ${VACUIZE_HOST_CORE} vacuize_abi vacuize_system_headers)
vacuize_layer(converter_restore host/converter/restore STATIC
  USES converter_scenefile ${VACUIZE_HOST_CORE} vacuize_abi vacuize_system_headers)
vacuize_layer(vacuize host/converter/cli EXECUTABLE
  USES converter_restore converter_scenefile ${VACUIZE_HOST_CORE} vacuize_abi vacuize_system_headers)

# The stand-in: scenario files run, compared and updated, with the
# transcript it keeps of their lines.
vacuize_layer(standin_transcript host/standin/transcript STATIC USES host_record)
vacuize_layer(standin_scenario host/standin/scenario STATIC
  USES standin_transcript ${VACUIZE_HOST_CORE} vacuize_abi vacuize_system_headers)
vacuize_layer(standin host/standin/cli EXECUTABLE
  USES standin_scenario standin_transcript converter_scenefile ${VACUIZE_HOST_CORE} vacuize_abi
  vacuize_system_headers)

set(VACUIZE_HOST_LAYERS standin_scenario standin_transcript converter_restore converter_scenefile ${VACUIZE_HOST_CORE})
foreach(target ${VACUIZE_HOST_LAYERS} standin vacuize)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # The host answers every call of a big run: optimised a little even in the
  # sanitizer build, whose checks -O1 keeps whole.
  target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O1>)
  # Its libraries are linked into programs, never interposed: a call to a
  # function beside the caller may be inlined, as each host call wants.
  target_compile_options(${target} PRIVATE -fno-semantic-interposition)
  target_link_libraries(${target} PRIVATE vacuize_build_settings)
endforeach()
foreach(program standin vacuize)
  if(PROJECT_VERSION)
    target_compile_definitions(${program} PRIVATE VACUIZE_VERSION="${PROJECT_VERSION}")
  endif()
  if(WIN32)
    # The host's main thread has 1 MiB of stack; the plug-in must live with it.
    target_link_options(${program} PRIVATE -static -static-libgcc -static-libstdc++ -Wl,--stack,1048576)
    # A 32-bit program may use the whole 4 GiB a 64-bit Windows gives it:
    # a large scene and its items do not fit in the first 2 GiB.
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
      target_link_options(${program} PRIVATE -Wl,--large-address-aware)
    endif()
  endif()
endforeach()

# Everything of the host at once, for the tests, benchmarks and fuzz targets.
add_library(host_everything INTERFACE)
target_link_libraries(host_everything INTERFACE ${VACUIZE_HOST_LAYERS} vacuize_abi vacuize_system_headers
  vacuize_build_settings)

# `cmake --install BUILD --prefix PREFIX` puts the programs and the module
# side by side in PREFIX/bin, where they find the module by default.
if(NOT WIN32)
  install(TARGETS vacuize standin vacuize_module RUNTIME DESTINATION bin LIBRARY DESTINATION bin)
  # The man page and the bash completion come from the program's own option
  # table, the one --help prints.
  add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/vacuize.1 ${PROJECT_BINARY_DIR}/vacuize.bash-completion
    COMMAND vacuize --man-page > ${PROJECT_BINARY_DIR}/vacuize.1
    COMMAND vacuize --bash-completion > ${PROJECT_BINARY_DIR}/vacuize.bash-completion
    DEPENDS vacuize
    COMMENT "Writing vacuize's man page and bash completion")
  add_custom_target(vacuize_reference ALL DEPENDS ${PROJECT_BINARY_DIR}/vacuize.1
    ${PROJECT_BINARY_DIR}/vacuize.bash-completion)
  install(FILES ${PROJECT_BINARY_DIR}/vacuize.1 DESTINATION share/man/man1)
  install(FILES ${PROJECT_BINARY_DIR}/vacuize.bash-completion DESTINATION share/bash-completion/completions
    RENAME vacuize)
endif()
