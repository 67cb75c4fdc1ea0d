# One target per folder, a layer. A layer's sources and headers see, through
# an include root of the layer's own, only its own folder and those of the
# layers it links; links are PRIVATE, so nothing reaches a user of the layer
# unless it names that layer itself. An include that reaches up a layer or
# across to one not linked fails to build.
#
# vacuize_layer(TARGET FOLDER KIND [USES layer...] [SOURCES extra...])
#   KIND: STATIC or OBJECT (a library), EXECUTABLE, or INTERFACE (headers only)
function(vacuize_layer target folder kind)
  cmake_parse_arguments(LAYER "" "" "USES;SOURCES" ${ARGN})
  get_filename_component(name ${folder} NAME)
  set(root ${PROJECT_BINARY_DIR}/layers/${target})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${name} SYMBOLIC)
  if(kind STREQUAL "INTERFACE")
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${root})
    target_link_libraries(${target} INTERFACE ${LAYER_USES})
    return()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  if(kind STREQUAL "EXECUTABLE")
    add_executable(${target} ${sources} ${LAYER_SOURCES})
    target_include_directories(${target} PRIVATE ${root})
  else()
    add_library(${target} ${kind} ${sources} ${LAYER_SOURCES})
    target_include_directories(${target} PUBLIC ${root})
  endif()
  target_link_libraries(${target} PRIVATE ${LAYER_USES})
  set_property(GLOBAL APPEND PROPERTY VACUIZE_LAYERS "${target}:${folder}")
endfunction()
