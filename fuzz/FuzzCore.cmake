# Shared set-up of the fuzz targets: the string table, the core sources of
# the named folders as one instrumented library, and the targets.
get_filename_component(VX380_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(VX380_FUZZ_FLAGS -g -O1 -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
find_package(Threads REQUIRED)

# vx380_fuzz_core(<library> <src folder>...): the core of those folders,
# built once with coverage instrumentation.
function(vx380_fuzz_core lib)
  set(strings ${CMAKE_BINARY_DIR}/generated/StringTableData.cpp)
  add_executable(genstrings ${VX380_ROOT}/tools/genstrings.cpp)
  add_custom_command(OUTPUT ${strings}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
    COMMAND genstrings ${VX380_ROOT}/resources/strings.txt ${VX380_ROOT}/resources/strings-en.txt ${strings}
    DEPENDS ${VX380_ROOT}/resources/strings.txt ${VX380_ROOT}/resources/strings-en.txt genstrings)
  set(globs "")
  foreach(folder ${ARGN})
    list(APPEND globs ${VX380_ROOT}/src/${folder}/*.cpp)
  endforeach()
  file(GLOB srcs CONFIGURE_DEPENDS ${globs})
  add_library(${lib} STATIC ${srcs} ${strings})
  target_include_directories(${lib} PUBLIC ${VX380_ROOT}/src)
  target_compile_options(${lib} PRIVATE ${VX380_FUZZ_FLAGS} -fsanitize=fuzzer-no-link)
  target_link_libraries(${lib} PUBLIC Threads::Threads util)
endfunction()

# vx380_fuzz_target(<name> <sources>...): one libFuzzer harness over the
# core and the shared support (FuzzSupport.h).
function(vx380_fuzz_target name)
  add_executable(${name} ${ARGN})
  target_compile_options(${name} PRIVATE ${VX380_FUZZ_FLAGS} -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE ${VX380_FUZZ_FLAGS} -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE fuzzsupport)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()
