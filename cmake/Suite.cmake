# Shared build rules of the suite: one call per library, test executable and
# benchmark, so that every library is built, exported and installed alike.
include_guard(GLOBAL)
include(GNUInstallDirs)
include(GenerateExportHeader)
include(CMakePackageConfigHelpers)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()
# Installed libraries find their siblings next to themselves.
set(CMAKE_INSTALL_RPATH "$ORIGIN")
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)

option(SUITE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(SUITE_TESTS "Build the test executables" ON)
option(SUITE_BENCHMARKS "Build the benchmarks" ON)
option(SUITE_FUZZ "Build the fuzz targets (clang with libFuzzer; implies SUITE_SANITIZE)" OFF)
if(SUITE_FUZZ)
  set(SUITE_SANITIZE ON)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

find_program(SUITE_CCACHE ccache)
if(SUITE_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_CXX_COMPILER_LAUNCHER "${SUITE_CCACHE}")
endif()

add_compile_options(-Wall -Wextra)
if(CMAKE_BUILD_TYPE STREQUAL "Release" OR CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
  add_compile_options(-march=x86-64-v2)
endif()
if(SUITE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(SUITE_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(SUITE_BENCHMARKS)
  find_package(benchmark QUIET)
endif()

set(SUITE_PC_IN "${CMAKE_CURRENT_LIST_DIR}/suite.pc.in")
set(SUITE_CONFIG_IN "${CMAKE_CURRENT_LIST_DIR}/SuiteConfig.cmake.in")

# suite_library(<name> SOURCES ... [DEPENDS <suite libs>...] [LINKS <other targets>...]
#               [PACKAGES <find_package names>...])
# Builds the shared library <name> from <dir>/src, with public headers in
# <dir>/include and a generated <name>/export.hpp defining <NAME>_API.
# DEPENDS names other suite libraries (public links, found again by consumers);
# LINKS names further targets linked privately; PACKAGES lists the
# find_package names that consumers of the installed library must find again.
function(suite_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPENDS;LINKS;PACKAGES" ${ARGN})
  add_library(${name} SHARED ${A_SOURCES})
  add_library(${name}::${name} ALIAS ${name})
  string(TOUPPER "${name}" upper)
  generate_export_header(${name}
    BASE_NAME ${name}
    EXPORT_MACRO_NAME ${upper}_API
    EXPORT_FILE_NAME "${CMAKE_CURRENT_BINARY_DIR}/include/${name}/export.hpp")
  target_include_directories(${name} PUBLIC
    "$<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include>"
    "$<BUILD_INTERFACE:${CMAKE_CURRENT_BINARY_DIR}/include>"
    "$<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>")
  target_link_libraries(${name} PUBLIC ${A_DEPENDS} PRIVATE ${A_LINKS})
  set_target_properties(${name} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})

  install(TARGETS ${name} EXPORT ${name}Targets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  install(DIRECTORY include/ "${CMAKE_CURRENT_BINARY_DIR}/include/" DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  install(EXPORT ${name}Targets NAMESPACE ${name}:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/${name})

  set(SUITE_LIB ${name})
  set(SUITE_DEPENDS ${A_DEPENDS})
  set(SUITE_PACKAGES ${A_PACKAGES})
  configure_package_config_file("${SUITE_CONFIG_IN}"
    "${CMAKE_CURRENT_BINARY_DIR}/${name}Config.cmake"
    INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/${name})
  write_basic_package_version_file("${CMAKE_CURRENT_BINARY_DIR}/${name}ConfigVersion.cmake"
    COMPATIBILITY SameMinorVersion)
  install(FILES "${CMAKE_CURRENT_BINARY_DIR}/${name}Config.cmake"
                "${CMAKE_CURRENT_BINARY_DIR}/${name}ConfigVersion.cmake"
          DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/${name})

  set(SUITE_PC_REQUIRES "")
  foreach(dep ${A_DEPENDS})
    string(APPEND SUITE_PC_REQUIRES " ${dep}")
  endforeach()
  configure_file("${SUITE_PC_IN}" "${CMAKE_CURRENT_BINARY_DIR}/${name}.pc" @ONLY)
  install(FILES "${CMAKE_CURRENT_BINARY_DIR}/${name}.pc" DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endfunction()

# suite_test(<name> SOURCES ... LINKS ...): one GoogleTest executable, its
# cases registered with CTest one by one.
function(suite_test name)
  if(NOT SUITE_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LINKS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests/support")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1")
endfunction()

# suite_benchmark(<name> SOURCES ... LINKS ...): built, never run by CTest.
function(suite_benchmark name)
  if(NOT SUITE_BENCHMARKS OR NOT benchmark_FOUND OR SUITE_SANITIZE)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LINKS} benchmark::benchmark)
endfunction()
