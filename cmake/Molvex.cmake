# Precompiled headers: four small targets compile cmake/pch/Entetes.cmake's headers once, for the
# static libraries on Qt Core alone, for the other static libraries (both position-independent code),
# for the programs (position-independent executables) and for the test programs (the same, with
# GoogleTest); every target of a kind reuses them. MOLVEX_PCH=OFF builds without them.
function(molvex_define_pch)
  if(NOT MOLVEX_PCH)
    return()
  endif()
  include("${CMAKE_SOURCE_DIR}/cmake/pch/Entetes.cmake")
  add_library(molvex_pch_core STATIC "${CMAKE_SOURCE_DIR}/cmake/pch/vide.cpp")
  target_link_libraries(molvex_pch_core PRIVATE Qt6::Core)
  target_precompile_headers(molvex_pch_core PRIVATE ${MOLVEX_PCH_CORE_HEADERS})
  add_library(molvex_pch_lib STATIC "${CMAKE_SOURCE_DIR}/cmake/pch/vide.cpp")
  add_executable(molvex_pch_prog "${CMAKE_SOURCE_DIR}/cmake/pch/principal.cpp")
  foreach(t molvex_pch_lib molvex_pch_prog)
    target_link_libraries(${t} PRIVATE Qt6::Widgets)
    target_precompile_headers(${t} PRIVATE ${MOLVEX_PCH_HEADERS})
  endforeach()
endfunction()

# The test programs' precompiled headers (called once GoogleTest is found).
function(molvex_define_test_pch)
  if(NOT MOLVEX_PCH)
    return()
  endif()
  include("${CMAKE_SOURCE_DIR}/cmake/pch/Entetes.cmake")
  add_executable(molvex_pch_test "${CMAKE_SOURCE_DIR}/cmake/pch/principal.cpp")
  target_link_libraries(molvex_pch_test PRIVATE Qt6::Widgets GTest::gtest)
  target_precompile_headers(molvex_pch_test PRIVATE ${MOLVEX_PCH_HEADERS} <gtest/gtest.h>)
  # As the test programs that reuse it (tests/CMakeLists.txt): a header compiled with another
  # optimisation level would not be used.
  target_compile_options(molvex_pch_test PRIVATE -O0)
  # The benchmarks of a sanitized build, which only checks that they build (bench/CMakeLists.txt): the
  # same headers without the sanitizers' instrumentation.
  if(MOLVEX_SANITIZE)
    add_executable(molvex_pch_bench "${CMAKE_SOURCE_DIR}/cmake/pch/principal.cpp")
    target_link_libraries(molvex_pch_bench PRIVATE Qt6::Widgets GTest::gtest)
    target_precompile_headers(molvex_pch_bench PRIVATE ${MOLVEX_PCH_HEADERS} <gtest/gtest.h>)
    target_compile_options(molvex_pch_bench PRIVATE -O0 ${MOLVEX_BENCH_UNSANITIZED})
  endif()
endfunction()

# molvex_use_pch(<target> <pch target>): <target> reuses the precompiled headers of <pch target>.
function(molvex_use_pch target pch)
  if(MOLVEX_PCH AND TARGET ${pch})
    target_precompile_headers(${target} REUSE_FROM ${pch})
  endif()
endfunction()

# molvex_production_warnings(<target>)
# The program's own code (its libraries, programs and the SQLite extension): every warning of -Wall and
# -Wextra, each an error under MOLVEX_WERROR (the default). One warning stays off:
# -Wunused-parameter, because the code implements the window layer's and the main window's interfaces
# and the system's event routines (MouseUp(Button, Shift, X, Y), QueryUnload(Cancel, UnloadMode)), whose
# parameters are the routines' signature whether or not a handler reads them. A warning silenced in one
# place says why on that line.
# The target is also named in MOLVEX_PRODUCTION_TARGETS, for the checks of tests/analysis.
function(molvex_production_warnings target)
  set_property(GLOBAL APPEND PROPERTY MOLVEX_PRODUCTION_TARGETS ${target})
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(MOLVEX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# molvex_library(<target> [CORE_ONLY] DEPS <targets...>)
# Builds every .cpp of the calling folder (and its sub-folders) into a static library. CORE_ONLY: the
# library uses Qt Core alone (no widgets, no painting).
function(molvex_library target)
  cmake_parse_arguments(A "CORE_ONLY" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  add_library(${target} STATIC ${srcs})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${target} PUBLIC ${A_DEPS})
  molvex_production_warnings(${target})
  if(A_CORE_ONLY)
    molvex_use_pch(${target} molvex_pch_core)
  else()
    molvex_use_pch(${target} molvex_pch_lib)
  endif()
endfunction()

# molvex_test(<target> LIBS <targets...> [DIRS <subfolders...>] [LOCK <resource>] [TIMEOUT <seconds>]
#             [FILES_ONLY <gtest patterns...>])
# One test program from every .cpp of the calling folder and of the subfolders named (the tests of an
# area's subject folders, which mirror them), each gtest case a CTest entry. LOCK: the cases run one at
# a time with every other test holding that resource. TIMEOUT: each case's limit, in place of CTest's.
# The cases about the database files themselves (a file's format, its journal, a backup of files) end their
# CTest name with "@fichiers", which the suite's run on the server leaves out (test.sh): those named
# ...OnFiles, and those FILES_ONLY names ("Restore.*").
function(molvex_test target)
  cmake_parse_arguments(A "" "LOCK;TIMEOUT" "LIBS;DIRS;FILES_ONLY" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(d IN LISTS A_DIRS)
    file(GLOB more CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp")
    list(APPEND srcs ${more})
  endforeach()
  add_executable(${target} ${srcs})
  set_target_properties(${target} PROPERTIES AUTOMOC ON UNITY_BUILD_BATCH_SIZE ${MOLVEX_TEST_UNITY_BATCH})
  target_link_libraries(${target} PRIVATE ${A_LIBS} molvex_test_support GTest::gtest GTest::gmock)
  target_compile_options(${target} PRIVATE -Wall -Wno-unused-parameter)
  molvex_use_pch(${target} molvex_pch_test)
  set(lock)
  if(A_LOCK)
    list(APPEND lock RESOURCE_LOCK ${A_LOCK})
  endif()
  if(A_TIMEOUT)
    list(APPEND lock TIMEOUT ${A_TIMEOUT})
  endif()
  set(files_only "*OnFiles" ${A_FILES_ONLY})
  list(JOIN files_only ":" files_only)
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    TEST_FILTER "-${files_only}"
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8" ${lock}
    DISCOVERY_TIMEOUT 60)
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    TEST_FILTER "${files_only}"
    TEST_SUFFIX "@fichiers"
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8" ${lock}
    DISCOVERY_TIMEOUT 60)
endfunction()

# molvex_program_path(<target> <MACRO> <program>)
# The test target gets MACRO, the path of the program target relative to the build root, and is built
# after it; the test finds it with testsupport::programme(MACRO) (tests/support/Construction.h).
# Relative, so that the same test compiled in another clone hits the compiler cache.
function(molvex_program_path target macro program)
  target_compile_definitions(${target} PRIVATE
    ${macro}="$<PATH:RELATIVE_PATH,$<TARGET_FILE:${program}>,${CMAKE_BINARY_DIR}>")
  add_dependencies(${target} ${program})
endfunction()

# molvex_source_path(<target> <MACRO> <path>)
# The same for a file of the source tree: MACRO is <path> relative to the source root, found with
# testsupport::fichierSource(MACRO).
function(molvex_source_path target macro path)
  file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${path}")
  target_compile_definitions(${target} PRIVATE ${macro}="${rel}")
endfunction()
