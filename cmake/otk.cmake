# Helpers shared by every folder's CMakeLists.txt.
include(GoogleTest)
find_package(GTest REQUIRED)

function(otk_add_subdirectories root)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${PROJECT_SOURCE_DIR}/${root}
       ${PROJECT_SOURCE_DIR}/${root}/*)
  list(SORT children)
  foreach(child ${children})
    if(EXISTS ${PROJECT_SOURCE_DIR}/${root}/${child}/CMakeLists.txt)
      add_subdirectory(${root}/${child})
    endif()
  endforeach()
endfunction()

# otk_test(NAME SOURCES a.cpp ... LIBS lib ... [PROPERTIES name value ...])
# A GoogleTest executable whose cases are registered with CTest one by one;
# PROPERTIES are further CTest properties of every case (such as
# RESOURCE_LOCK x_display for cases that drive the shared display).
function(otk_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  if(OTK_FUZZ)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    OTK_SOURCE_DIR="${PROJECT_SOURCE_DIR}" OTK_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "OTK_HOSTS_FILE=${PROJECT_SOURCE_DIR}/testing/hosts" ${T_PROPERTIES})
endfunction()

# otk_fuzz_target(NAME SOURCES a.cpp ... LIBS lib ... CORPUS dir)
# With OTK_FUZZ (clang) a libFuzzer binary; otherwise a replay of the corpus
# through the same entry point, run as an ordinary test.
function(otk_fuzz_target name)
  cmake_parse_arguments(F "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  if(OTK_FUZZ)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
    file(APPEND ${PROJECT_BINARY_DIR}/fuzz_targets.txt "${name} ${F_CORPUS}\n")
  else()
    target_link_libraries(${name} PRIVATE otk_fuzz_replay)
    add_test(NAME ${name}_replay COMMAND ${name} ${F_CORPUS})
  endif()
endfunction()
