# Helpers that keep every folder's CMakeLists a few lines long.

function(qf_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  if(EMSCRIPTEN)
    # The browser build's clang 14 calls the coroutines of its libc++ 13 (std::experimental)
    # deprecated; EM_ASM's script text names its arguments $0, $1...
    target_compile_options(${target} PRIVATE -Wno-deprecated-experimental-coroutine -Wno-dollar-in-identifier-extension)
  endif()
  if(QF_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# qf_library(name DEPS a b c): a static library from every .cpp of the calling folder
# (recursively), with the project root as include path.
function(qf_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)  # headers only, so far
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  qf_warnings(${name})
endfunction()

# qf_test_suite(name DIR folder DEPS ... [GPU_DRIVER]): one GoogleTest executable per test
# folder, so a half-finished area never stops the others from building. GPU_DRIVER marks suites
# that load the system's OpenGL driver: its own allocations are never freed, so the sanitizer
# build does not check those suites for leaks (every other check stays on).
function(qf_test_suite name)
  cmake_parse_arguments(ARG "GPU_DRIVER" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} qf_testkit GTest::gtest GTest::gmock GTest::gtest_main)
  qf_warnings(${name})
  if(ARG_GPU_DRIVER AND QF_SANITIZE)
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/gpu/DriverLeaksAreNotOurs.cpp)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "QF_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
