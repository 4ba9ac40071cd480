# One static library per layer. A layer's public headers live under its include/ folder and are the
# only ones it exposes; its sources under src/. A layer links only the layers below it, so a file
# that includes a header of a layer its target does not link fails to compile.
#
# trafo_add_layer(target [DIR dir] [DEPS lib...] [PRIVATE_DEPS lib...] [DEFINITIONS def...])
function(trafo_add_layer target)
  cmake_parse_arguments(L "" "DIR" "DEPS;PRIVATE_DEPS;DEFINITIONS" ${ARGN})
  if(NOT L_DIR)
    set(L_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${L_DIR}/src/*.cpp)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${L_DIR}/include)
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_link_libraries(${target} PUBLIC ${L_DEPS} PRIVATE ${L_PRIVATE_DEPS})
  if(L_DEFINITIONS)
    target_compile_definitions(${target} PUBLIC ${L_DEFINITIONS})
  endif()
endfunction()
