# Shared set-up of the fuzz projects (each folder under fuzz/ is a CMake
# project of its own, configured with clang): the string table, the core
# sources of the named folders as one instrumented library, and the targets.
get_filename_component(VX380_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(VX380_FUZZ_SAN -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
find_package(Threads REQUIRED)

# vx380_fuzz_core(<library> <src folder>...): the core of those folders,
# built once with coverage instrumentation.
function(vx380_fuzz_core lib)
  set(strings ${CMAKE_BINARY_DIR}/generated/StringTableData.cpp)
  if(NOT TARGET genstrings)
    add_executable(genstrings ${VX380_ROOT}/tools/genstrings.cpp)
  endif()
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
  target_compile_options(${lib} PRIVATE -g -O1 ${VX380_FUZZ_SAN} -fsanitize=fuzzer-no-link)
  target_link_libraries(${lib} PUBLIC Threads::Threads util)
endfunction()

# vx380_fuzz_target(<name> <core library> <sources>...): one libFuzzer harness.
function(vx380_fuzz_target name lib)
  add_executable(${name} ${ARGN})
  target_compile_options(${name} PRIVATE -g -O1 ${VX380_FUZZ_SAN} -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE ${VX380_FUZZ_SAN} -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${lib})
endfunction()
