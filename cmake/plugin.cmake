# The plug-in: a layer per folder of src/, all of their code in one static
# library, which the module and the unit tests link.
set(VACUIZE_PLUGIN_WARNINGS -Wall -Wextra -Wpedantic -Werror)

set(VACUIZE_GENERATED ${PROJECT_BINARY_DIR}/generated)
add_custom_command(
  OUTPUT ${VACUIZE_GENERATED}/logo_chunks.cpp
  COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/assets/logo.ppm
          -DOUTPUT=${VACUIZE_GENERATED}/logo_chunks.cpp
          -P ${PROJECT_SOURCE_DIR}/cmake/embed_logo.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/assets/logo.ppm ${PROJECT_SOURCE_DIR}/cmake/embed_logo.cmake
  COMMENT "Cutting the logo into its chunks")

# The maker's lines of the plug-in's identity, for everything that names it.
add_library(vacuize_build_settings INTERFACE)
target_compile_definitions(vacuize_build_settings INTERFACE
  VACUIZE_COPYRIGHT_YEARS="${VACUIZE_COPYRIGHT_YEARS}"
  VACUIZE_WEB_ADDRESS="${VACUIZE_WEB_ADDRESS}"
  VACUIZE_EMAIL_ADDRESS="${VACUIZE_EMAIL_ADDRESS}")

# The host's interface: its tables and records, and the plug-in's names.
vacuize_layer(vacuize_abi abi INTERFACE)

vacuize_layer(plugin_common src/common OBJECT)
vacuize_layer(plugin_shell src/shell OBJECT USES plugin_common vacuize_abi)
vacuize_layer(plugin_panels src/panels OBJECT USES plugin_shell plugin_common vacuize_abi
  SOURCES ${VACUIZE_GENERATED}/logo_chunks.cpp)
vacuize_layer(plugin_options src/options OBJECT USES plugin_panels plugin_common vacuize_abi)
vacuize_layer(plugin_convert src/convert OBJECT USES plugin_shell plugin_common vacuize_abi)
vacuize_layer(plugin_run src/run OBJECT
  USES plugin_options plugin_convert plugin_panels plugin_shell plugin_common vacuize_abi)
set(VACUIZE_PLUGIN_LAYERS plugin_run plugin_options plugin_convert plugin_panels plugin_shell plugin_common)
foreach(layer ${VACUIZE_PLUGIN_LAYERS})
  target_compile_options(${layer} PRIVATE ${VACUIZE_PLUGIN_WARNINGS}
    -fno-exceptions -fno-rtti -fvisibility=hidden -fvisibility-inlines-hidden)
  target_link_libraries(${layer} PRIVATE vacuize_build_settings)
endforeach()
# The About panel's date: the same for every flavour built from one commit.
target_compile_definitions(plugin_panels PRIVATE VACUIZE_BUILD_DATE="${VACUIZE_BUILD_DATE}")

add_library(vacuize_core STATIC)
target_link_libraries(vacuize_core PUBLIC ${VACUIZE_PLUGIN_LAYERS} vacuize_abi vacuize_build_settings)

# The module exports _mod_descrip and nothing else.
add_library(vacuize_module SHARED ${PROJECT_SOURCE_DIR}/cmake/module_anchor.cpp)
target_link_libraries(vacuize_module PRIVATE vacuize_core)
set_target_properties(vacuize_module PROPERTIES PREFIX "" OUTPUT_NAME vacuize)
if(WIN32)
  set_target_properties(vacuize_module PROPERTIES SUFFIX ".p")
  target_sources(vacuize_module PRIVATE ${PROJECT_SOURCE_DIR}/cmake/module.def)
  # The linker knows the descriptor by its decorated name: i686 puts an
  # underscore before C names, x86_64 does not.
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(descriptor_symbol __mod_descrip)
  else()
    set(descriptor_symbol _mod_descrip)
  endif()
  target_link_options(vacuize_module PRIVATE -static -static-libgcc -static-libstdc++
    -Wl,--undefined=${descriptor_symbol})
else()
  target_link_options(vacuize_module PRIVATE
    -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/module.map
    -Wl,--undefined=_mod_descrip)
endif()
