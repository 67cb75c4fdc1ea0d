# Compiles one-line probes with exactly a layer's compiler, include
# directories, definitions and options (the script that
# cmake/layer_probes.cmake generates sets them): each include of ALLOWED must
# compile, each of REFUSED must fail because the layer cannot see it.
#
# cmake -DSETTINGS=FILE -P probe_layer_includes.cmake
include(${SETTINGS})

function(compile_probe header result output)
  string(MAKE_C_IDENTIFIER "${header}" name)
  set(probe ${PROBE_FOLDER}/${name}.cpp)
  file(WRITE ${probe} "#include \"${header}\"\n")
  set(flags -std=c++17 -fsyntax-only)
  foreach(folder ${PROBE_INCLUDES})
    list(APPEND flags -I${folder})
  endforeach()
  foreach(definition ${PROBE_DEFINITIONS})
    list(APPEND flags -D${definition})
  endforeach()
  execute_process(COMMAND ${PROBE_COMPILER} ${flags} ${PROBE_OPTIONS} ${probe}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(${result} ${code} PARENT_SCOPE)
  set(${output} "${out}" PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY ${PROBE_FOLDER})
set(failed 0)
foreach(header ${PROBE_ALLOWED})
  compile_probe(${header} code out)
  if(code EQUAL 0)
    message(STATUS "PASS ${PROBE_LAYER} includes ${header}")
  else()
    message(STATUS "FAIL ${PROBE_LAYER} cannot include ${header}, which it uses:\n${out}")
    set(failed 1)
  endif()
endforeach()
foreach(header ${PROBE_REFUSED})
  compile_probe(${header} code out)
  # Refused for the right reason: the header is not found from this layer.
  string(FIND "${out}" "${header}: No such file or directory" notFound)
  if(NOT code EQUAL 0 AND NOT notFound EQUAL -1)
    message(STATUS "PASS ${PROBE_LAYER} is refused ${header}")
  else()
    message(STATUS "FAIL ${PROBE_LAYER} including ${header} did not fail for want of it (exit ${code}):\n${out}")
    set(failed 1)
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "a layer sees what it must not, or not what it uses")
endif()
