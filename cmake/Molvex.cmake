# molvex_library(<target> DEPS <targets...>)
# Builds every .cpp of the calling folder (and its sub-folders) into a static library.
function(molvex_library target)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  add_library(${target} STATIC ${srcs})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${target} PUBLIC ${A_DEPS})
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# molvex_test(<target> LIBS <targets...>)
# One test program from every .cpp of the calling folder, each gtest case a CTest entry.
function(molvex_test target)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(${target} ${srcs})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  target_link_libraries(${target} PRIVATE ${A_LIBS} molvex_test_support GTest::gtest GTest::gmock)
  target_compile_options(${target} PRIVATE -Wall -Wno-unused-parameter)
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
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
