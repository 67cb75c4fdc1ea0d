# Test-only modules built from tests/plugin/module/broken_module.cpp: each one variant
# of a module that misbehaves.
function(vacuize_broken_module name definition)
  add_library(${name} MODULE ${PROJECT_SOURCE_DIR}/tests/plugin/module/broken_module.cpp)
  target_compile_definitions(${name} PRIVATE ${definition})
  target_link_libraries(${name} PRIVATE vacuize_abi vacuize_build_settings)
  set_target_properties(${name} PROPERTIES PREFIX "")
  if(WIN32)
    target_link_options(${name} PRIVATE -static -static-libgcc -static-libstdc++)
  endif()
endfunction()

# Ones whose activation dereferences null or never returns: the stand-in runs
# them in the isolation test.
vacuize_broken_module(crashing_module BROKEN_ACTIVATION_CRASHES)
vacuize_broken_module(hanging_module BROKEN_ACTIVATION_HANGS)
