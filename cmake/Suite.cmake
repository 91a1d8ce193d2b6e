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
# A build of the suite on its own is optimised unless told otherwise; as a
# subproject (add_subdirectory) it builds as its parent does.
if(PROJECT_IS_TOP_LEVEL AND NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()
# Installed libraries find their siblings next to themselves.
set(CMAKE_INSTALL_RPATH "$ORIGIN")
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)

option(SUITE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
# The ThreadSanitizer tree (docs/building.md): the libraries under
# ThreadSanitizer and, of the tests, only tests/tsan's executable.
option(SUITE_TSAN "Build with ThreadSanitizer; the only test executable is tests/tsan's" OFF)
# The deliverables to configure (the platform layer is always configured):
# empty for all of them. The list names every library the chosen ones
# depend on, e.g. "crandel;ostrel" (the ThreadSanitizer tree's).
set(SUITE_LIBRARIES "" CACHE STRING "Deliverables to configure, with the ones they depend on (empty: all)")
# The test executables, the benchmarks and the example program are built by
# default only where the suite is the top-level project: a parent project
# that adds it with add_subdirectory gets the libraries alone. The tests need
# GoogleTest and TRE; the benchmarks Google Benchmark and their peers.
option(SUITE_TESTS "Build the test executables (needs GoogleTest and TRE)" ${PROJECT_IS_TOP_LEVEL})
option(SUITE_BENCHMARKS "Build the benchmarks (needs Google Benchmark; each is built where its peers are found)" ${PROJECT_IS_TOP_LEVEL})
option(SUITE_BENCHMARKS_CHECK_ONLY "Only compile the benchmarks' sources for errors, building no benchmark program (the test command's check)" OFF)
option(SUITE_FUZZ "Build the fuzz targets (clang with libFuzzer; implies SUITE_SANITIZE)" OFF)
if(SUITE_TSAN AND (SUITE_SANITIZE OR SUITE_FUZZ))
  message(FATAL_ERROR "SUITE_TSAN cannot be combined with SUITE_SANITIZE or SUITE_FUZZ: ThreadSanitizer runs alone")
endif()
if(SUITE_FUZZ)
  set(SUITE_SANITIZE ON)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
option(SUITE_EXAMPLES "Build the example program" ${PROJECT_IS_TOP_LEVEL})
option(SUITE_PCH "Precompile the test framework and the tested libraries' headers for test executables" ON)
set(SUITE_PCH_MIN_SOURCES 4 CACHE STRING "Fewest sources of a test executable that gets a precompiled header")
option(SUITE_UNITY "Compile each library's sources in batches, one translation unit per batch" ON)
set(SUITE_UNITY_BATCH 8 CACHE STRING "Library sources per translation unit of a batched build")
set(SUITE_OPTIMISED_UNITY_BATCH 0 CACHE STRING "Library sources per translation unit of a batched build without the sanitizers (0: all in one)")
set(SUITE_TEST_UNITY_BATCH 8 CACHE STRING "Test sources per translation unit of a test executable built with UNITY (0: all in one)")
option(SUITE_LLD "Link with lld where the compiler accepts it" ON)
option(SUITE_CPU_LOG "Log the CPU time of every compile, link and test run in <build>/cpu.log (scripts/test's cost report)" OFF)

# The compiler cache, keyed on paths relative to the source root so that a
# clone in another folder hits what an earlier build stored. The sloppiness
# lets precompiled headers be cached and used from the cache.
find_program(SUITE_CCACHE ccache)
find_program(SUITE_ENV env)
if(SUITE_CCACHE AND SUITE_ENV AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_CXX_COMPILER_LAUNCHER
    "${SUITE_ENV}" "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" "CCACHE_NOHASHDIR=true"
    "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
    "${SUITE_CCACHE}")
endif()
# The CPU time (user plus system) of each job, which the build log's wall
# time matches only on an idle machine with no more jobs than cores.
if(SUITE_CPU_LOG)
  set(SUITE_CPU_LOG_COMMAND "${CMAKE_CURRENT_LIST_DIR}/suite-cpu-log" "${PROJECT_BINARY_DIR}/cpu.log")
  set(CMAKE_CXX_COMPILER_LAUNCHER ${SUITE_CPU_LOG_COMMAND} ${CMAKE_CXX_COMPILER_LAUNCHER})
  set(CMAKE_CXX_LINKER_LAUNCHER ${SUITE_CPU_LOG_COMMAND})
endif()

add_compile_options(-Wall -Wextra)
# The node cells are freed with their size (platform core's cell pool), which
# needs sized deallocation: GCC has it by default, clang before 19 on request.
add_compile_options($<$<COMPILE_LANG_AND_ID:CXX,Clang>:-fsized-deallocation>)
# GCC collects its own garbage from a heap of a size it picks from the
# machine's memory (at most 128 MiB): a sanitized test batch, whose compile
# allocates about 3 GiB in all, stops for a collection a dozen times, 5-8% of
# its CPU time. Where every job can have 2.5 GiB, the heap may grow to 1 GiB
# before the first collection; the code is the same.
option(SUITE_COMPILER_HEAP "Let GCC's heap grow to 1 GiB before it collects, where memory allows" ON)
if(SUITE_COMPILER_HEAP AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  cmake_host_system_information(RESULT suite_mem_mib QUERY TOTAL_PHYSICAL_MEMORY)
  cmake_host_system_information(RESULT suite_cores QUERY NUMBER_OF_LOGICAL_CORES)
  if(suite_cores LESS 1)
    set(suite_cores 1)
  endif()
  math(EXPR suite_mem_per_core "${suite_mem_mib} / ${suite_cores}")
  if(suite_mem_per_core GREATER_EQUAL 2560)
    add_compile_options(--param=ggc-min-heapsize=1048576)
  endif()
endif()
# lld links a sanitized test executable in a fifth of the system linker's time.
if(SUITE_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=lld" SUITE_HAVE_LLD)
  if(SUITE_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
if(CMAKE_BUILD_TYPE STREQUAL "Release" OR CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
  add_compile_options(-march=x86-64-v2)
endif()
# The sanitized build carries line tables only (enough for the reports).
if(SUITE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g1)
  add_link_options(-fsanitize=address,undefined)
endif()
# The ThreadSanitizer tree: every source at -Og, line tables only; each
# library one unit (SUITE_OPTIMISED_UNITY_BATCH). Measured on ostrel's unit,
# the tree's largest object, side by side: 38.9 s of CPU at -Og, 40.8 s at
# -O0, 46.4 s at -O1. The tests at -O0 took 1.5 times the stack per layer
# of a deep walk (a stack segment, and the sanitizer's fiber for it, per
# 512 KiB): their run 13.7 s of CPU against 9.0 s, their compile the same.
if(SUITE_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -g1 -Og)
  add_link_options(-fsanitize=thread)
endif()

if(SUITE_TESTS)
  find_package(GTest)
  if(NOT GTest_FOUND)
    message(FATAL_ERROR "SUITE_TESTS is on (the default for a build of the suite on its own) and needs GoogleTest: "
                        "install it (Debian: libgtest-dev; `scripts/setup --tests` does) or configure with "
                        "-DSUITE_TESTS=OFF to build the libraries alone")
  endif()
endif()
if(SUITE_BENCHMARKS)
  find_package(benchmark QUIET)
endif()

# Installed headers live in a folder of the suite's own, <prefix>/include/suite,
# which the exported targets and the pkg-config files name: consumers write
# #include <Data/HashMap/Strict.hpp> and meet no other package's headers.
set(SUITE_INSTALL_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}/suite")
# The pkg-config files name their folders relative to their own place
# (${pcfiledir}), so an installed tree works wherever it is put or moved.
# Only absolute install folders are written as they are.
set(SUITE_PC_PREFIX "\${pcfiledir}")
set(SUITE_PC_INCLUDEDIR "${SUITE_INSTALL_INCLUDEDIR}")
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(SUITE_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
  set(SUITE_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
else()
  file(RELATIVE_PATH suite_pc_up "/suite-prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/suite-prefix")
  string(REGEX REPLACE "/$" "" suite_pc_up "${suite_pc_up}")
  string(APPEND SUITE_PC_PREFIX "/${suite_pc_up}")
  set(SUITE_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
if(NOT IS_ABSOLUTE "${SUITE_PC_INCLUDEDIR}")
  set(SUITE_PC_INCLUDEDIR "\${prefix}/${SUITE_PC_INCLUDEDIR}")
endif()
# DEPENDS are linked with --no-as-needed (suite_library).
set(CMAKE_LINK_LIBRARY_USING_SUITE_NEEDED "LINKER:--push-state,--no-as-needed" "<LINK_ITEM>" "LINKER:--pop-state")
set(CMAKE_LINK_LIBRARY_USING_SUITE_NEEDED_SUPPORTED TRUE)

set(SUITE_PC_IN "${CMAKE_CURRENT_LIST_DIR}/suite.pc.in")
set(SUITE_CONFIG_IN "${CMAKE_CURRENT_LIST_DIR}/SuiteConfig.cmake.in")

# suite_library(<name> SOURCES ... [DEPENDS <suite libs>...] [LINKS <other targets>...]
#               [PACKAGES <find_package names>...] [UMBRELLA <headers>...]
#               [UNITY_BATCH <n>] [UNITY_EXCLUDE <sources>...])
# Builds the shared library <name> from <dir>/src, with public headers in
# <dir>/include and a generated <name>/export.hpp defining <NAME>_API.
# DEPENDS names other suite libraries (public links, found again by consumers
# and recorded as NEEDED entries of the shared library whether or not its
# code uses them);
# LINKS names further targets linked privately; PACKAGES lists the
# find_package names that consumers of the installed library must find again.
# UMBRELLA names the headers (relative to include/) that the test executables
# linking <name> get precompiled; by default the public headers nearest to
# include/ (outside detail/), which is the umbrella header where there is one.
# The sources are compiled in batches of SUITE_UNITY_BATCH, each batch one
# translation unit (the headers are parsed and the shared templates
# instantiated once per batch): file-local names (anonymous namespaces,
# static functions, macros) must not clash between the sources of a library.
# UNITY_BATCH sets the library's own batch size (docs/building.md: no object
# above 120 s); UNITY_EXCLUDE lists the sources compiled on their own.
function(suite_library name)
  cmake_parse_arguments(A "" "UNITY_BATCH" "SOURCES;DEPENDS;LINKS;PACKAGES;UMBRELLA;UNITY_EXCLUDE" ${ARGN})
  add_library(${name} SHARED ${A_SOURCES})
  if(SUITE_UNITY)
    # Without the sanitizers no object comes near the 120 s mark, so a
    # library is one unit there: its headers are parsed and its shared
    # templates instantiated and optimised once (quillet's five batches
    # took 141.6 s of CPU, one unit 115.4 s).
    set(build_batch ${SUITE_UNITY_BATCH})
    if(NOT SUITE_SANITIZE AND build_batch GREATER 0)
      set(build_batch ${SUITE_OPTIMISED_UNITY_BATCH})
    endif()
    _suite_batch(batch ${build_batch} "${A_UNITY_BATCH}")
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
    if(A_UNITY_EXCLUDE)
      set_source_files_properties(${A_UNITY_EXCLUDE} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endif()
  add_library(${name}::${name} ALIAS ${name})
  string(TOUPPER "${name}" upper)
  generate_export_header(${name}
    BASE_NAME ${name}
    EXPORT_MACRO_NAME ${upper}_API
    EXPORT_FILE_NAME "${CMAKE_CURRENT_BINARY_DIR}/include/${name}/export.hpp")
  target_include_directories(${name} PUBLIC
    "$<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include>"
    "$<BUILD_INTERFACE:${CMAKE_CURRENT_BINARY_DIR}/include>"
    "$<INSTALL_INTERFACE:${SUITE_INSTALL_INCLUDEDIR}>")
  target_compile_features(${name} PUBLIC cxx_std_20)
  target_link_libraries(${name} PUBLIC ${A_DEPENDS} PRIVATE ${A_LINKS})
  # The linker keeps only the libraries whose symbols are used (GCC passes
  # --as-needed by default on some systems): the libraries in DEPENDS are
  # recorded in any case, so that loading this library loads them.
  if(A_DEPENDS)
    list(JOIN A_DEPENDS "," needed)
    set_property(TARGET ${name} PROPERTY LINK_LIBRARY_OVERRIDE "SUITE_NEEDED,${needed}")
  endif()
  set_target_properties(${name} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
  if(SUITE_SANITIZE)
    # The tests spend their time in library code: optimise it, and keep the
    # test sources themselves at -O0. -Og runs the tests as fast as -O1 did
    # (ostrel's and quillet's within 2%) and compiles about a fifth faster
    # under the sanitizers; it also keeps more of the code as written, so the
    # sanitizers' reports point where -O1's would.
    target_compile_options(${name} PRIVATE -Og)
  endif()
  if(NOT A_UMBRELLA)
    _suite_umbrella_headers(A_UMBRELLA)
  endif()
  set_property(TARGET ${name} PROPERTY SUITE_UMBRELLA ${A_UMBRELLA})

  install(TARGETS ${name} EXPORT ${name}Targets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(DIRECTORY include/ "${CMAKE_CURRENT_BINARY_DIR}/include/" DESTINATION ${SUITE_INSTALL_INCLUDEDIR})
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

# The batch size of a target: its own where it gives one, except in a build
# of one unit per target (0, the check that test files are batch-safe).
function(_suite_batch out build own)
  set(b ${build})
  if(own AND b GREATER 0)
    set(b ${own})
  endif()
  set(${out} ${b} PARENT_SCOPE)
endfunction()

# The public headers of the current library nearest to its include/ folder.
function(_suite_umbrella_headers out)
  set(root "${CMAKE_CURRENT_SOURCE_DIR}/include")
  file(GLOB_RECURSE headers RELATIVE "${root}" "${root}/*.hpp" "${root}/*.h")
  set(best "")
  set(depth 1000)
  foreach(h ${headers})
    if(h MATCHES "(^|/)detail/")
      continue()
    endif()
    string(REGEX MATCHALL "/" slashes "${h}")
    list(LENGTH slashes d)
    if(d LESS depth)
      set(depth ${d})
      set(best "")
    endif()
    if(d EQUAL depth)
      list(APPEND best "${h}")
    endif()
  endforeach()
  list(SORT best)
  set(${out} ${best} PARENT_SCOPE)
endfunction()

# suite_test(<name> SOURCES ... LINKS ... [NO_PCH] [UNITY] [UNITY_BATCH <n>] [UNITY_EXCLUDE ...]
#            [REFERENCE ...] [RUN_COST <s>] [TSAN]):
# one GoogleTest executable, registered with CTest as one test (run one case
# with `<exe> --gtest_filter=Suite.Case`). Unless NO_PCH is given, the test
# framework and the umbrella headers of the suite libraries in LINKS are
# precompiled once for the executable and included first in each of its
# sources. UNITY compiles the sources in batches of SUITE_TEST_UNITY_BATCH,
# each batch one translation unit, like a library's sources (when
# SUITE_UNITY is on): the test files' file-local names, namespace aliases,
# using-directives and macros must then not clash; UNITY_BATCH sets the
# executable's own batch size, UNITY_EXCLUDE lists the sources compiled on
# their own. REFERENCE lists sources that hold reference programs the tests
# hold the library's results against (plain, independent versions that the
# test run spends its time in): each is compiled on its own at the sanitized
# libraries' level, with every check the test sources get. RUN_COST gives the
# CPU seconds the executable's sanitized run takes (docs/building.md): CTest
# starts the costliest tests first, so that a long one does not start last
# and run on alone while the other cores have nothing left. TSAN marks the
# ThreadSanitizer tree's executable (tests/tsan), the only one defined with
# SUITE_TSAN.
function(suite_test name)
  if(NOT SUITE_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "NO_PCH;UNITY;TSAN" "UNITY_BATCH;RUN_COST" "SOURCES;LINKS;UNITY_EXCLUDE;REFERENCE" ${ARGN})
  # The ThreadSanitizer tree builds its own executable alone; the
  # libraries' tests run under the other sanitizers.
  if(SUITE_TSAN AND NOT A_TSAN)
    return()
  endif()
  add_executable(${name} ${A_SOURCES} ${A_REFERENCE})
  # n_units: the translation units the sources make.
  list(LENGTH A_SOURCES n_units)
  if(SUITE_UNITY AND A_UNITY AND n_units GREATER 1)
    _suite_batch(batch ${SUITE_TEST_UNITY_BATCH} "${A_UNITY_BATCH}")
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
    list(LENGTH A_UNITY_EXCLUDE n_alone)
    if(n_alone)
      set_source_files_properties(${A_UNITY_EXCLUDE} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
    if(batch GREATER 0)
      math(EXPR n_units "(${n_units} - ${n_alone} + ${batch} - 1) / ${batch} + ${n_alone}")
    else()
      math(EXPR n_units "1 + ${n_alone}")
    endif()
  endif()
  # A reference program at -O0 under the sanitizers ran most of kelvath's
  # tests' time (the library under test at -Og ran a tenth of it).
  if(A_REFERENCE)
    list(LENGTH A_REFERENCE n_reference)
    math(EXPR n_units "${n_units} + ${n_reference}")
    set_source_files_properties(${A_REFERENCE} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON SKIP_PRECOMPILE_HEADERS ON)
    if(SUITE_SANITIZE)
      set_source_files_properties(${A_REFERENCE} PROPERTIES COMPILE_OPTIONS -Og)
    endif()
  endif()
  target_link_libraries(${name} PRIVATE ${A_LINKS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests/support")
  if(SUITE_SANITIZE)
    # Test sources are mostly assertions and instantiated library templates:
    # UndefinedBehaviorSanitizer's null and alignment checks double their
    # instrumented code there. A null access still faults and is reported by
    # AddressSanitizer; the libraries' own sources keep every check.
    target_compile_options(${name} PRIVATE -fno-sanitize=null,alignment)
  endif()
  # A precompiled header pays for itself only over several translation units:
  # loading it costs more than parsing the headers a single source needs.
  if(SUITE_PCH AND NOT A_NO_PCH AND n_units GREATER_EQUAL SUITE_PCH_MIN_SOURCES)
    set(pch "<gtest/gtest.h>")
    foreach(lib ${A_LINKS})
      if(TARGET ${lib})
        get_target_property(umbrella ${lib} SUITE_UMBRELLA)
        if(umbrella)
          foreach(h ${umbrella})
            list(APPEND pch "<${h}>")
          endforeach()
        endif()
      endif()
    endforeach()
    target_precompile_headers(${name} PRIVATE ${pch})
  endif()
  # One process per executable: a sanitized process costs a fixed start-up and
  # leak check (a third of a second for the larger libraries), which per case
  # would outweigh the cases themselves. GTEST_BRIEF keeps failures readable.
  if(SUITE_CPU_LOG)
    add_test(NAME ${name} COMMAND ${SUITE_CPU_LOG_COMMAND} --name "test:${name}" "$<TARGET_FILE:${name}>")
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
    "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1;GTEST_BRIEF=1")
  # Without the timings of an earlier run (a fresh clone), CTest orders the
  # tests by this cost, highest first, and by their order of definition.
  if(A_RUN_COST)
    set_tests_properties(${name} PROPERTIES COST ${A_RUN_COST})
  endif()
endfunction()

# suite_benchmark(<name> SOURCES ... LINKS ...): built, never run by CTest.
# With SUITE_BENCHMARKS_CHECK_ONLY the target only compiles its sources for
# errors (templates instantiated, nothing generated or linked): the test
# command's check that every benchmark still compiles, at a third of the cost
# of building them optimised.
function(suite_benchmark name)
  if(NOT SUITE_BENCHMARKS OR NOT benchmark_FOUND OR SUITE_SANITIZE)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;LINKS" ${ARGN})
  if(SUITE_BENCHMARKS_CHECK_ONLY)
    add_library(${name} OBJECT ${A_SOURCES})
    target_compile_options(${name} PRIVATE -fsyntax-only)
  else()
    add_executable(${name} ${A_SOURCES})
  endif()
  target_link_libraries(${name} PRIVATE ${A_LINKS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests/support")
endfunction()
