include(${CMAKE_CURRENT_LIST_DIR}/VorelPrecompiledHeaders.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/VorelTestSuites.cmake)

# In a unity build (VOREL_UNITY) a library compiles the units of each folder as one, so the
# inline code of the headers they share is compiled once per folder, not once per unit. Units of
# one folder must then keep their file-scope names apart; other folders never meet them.
option(VOREL_UNITY "Compile each folder of a library as one unit" OFF)
function(vorel_unity_by_folder name)
  if(NOT VOREL_UNITY)
    return()
  endif()
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  foreach(src ${ARGN})
    if(src MATCHES "\\.cpp$")
      get_filename_component(dir ${src} DIRECTORY)
      file(RELATIVE_PATH group ${CMAKE_SOURCE_DIR} ${dir})
      string(REPLACE "/" "_" group ${group})
      set_source_files_properties(${src} TARGET_DIRECTORY ${name} PROPERTIES UNITY_GROUP ${group})
    endif()
  endforeach()
endfunction()

# In a unity build a test program compiles all its files as one unit too, so the gtest and Qt
# templates they share are instantiated once: a program of 14 files compiles in a third of the
# time, and in two units of 7 it would take half as long again. Its files must then keep their
# file-scope names apart; other programs never meet them.
function(vorel_unity_test_program name)
  if(NOT VOREL_UNITY)
    return()
  endif()
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
  # The warning (GCC's only) is for a header's anonymous-namespace types seen from several units;
  # a test file included into its program's unit is seen from that one unit only.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# One library per top-level folder; its sources are every .cpp/.h below it, so adding a unit needs
# no edit here. The libraries are static unless BUILD_SHARED_LIBS is set: the test build sets it,
# since each of its hundred-odd programs would otherwise carry its own copy of the libraries under
# the sanitizers (130 MB a program, 11 GB in all).
function(vorel_add_library name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/${folder}/*.cpp
    ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  # A folder's main.cpp is its program, not part of the library.
  list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${folder}/main.cpp)
  add_library(${name} ${sources})
  vorel_unity_by_folder(${name} ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARGN})
  # Tests may shadow where it reads better; the libraries may not.
  target_compile_options(${name} PRIVATE -Wshadow)
  vorel_precompile_library(${name})
endfunction()

# Test code is mostly assertion macros, which take the optimizer two to three times longer than
# the debug level; the code under test keeps the build's optimization.
function(vorel_test_compile_options name)
  if(CMAKE_BUILD_TYPE MATCHES "Rel")
    target_compile_options(${name} PRIVATE -Og)
  endif()
endfunction()

# A test program that grabs what a real X server shows: one CTest test that runs the whole program
# on a virtual screen and a session bus of its own, skipped (with the program's reason) where no
# X server can be had. Its pictures go to the build folder's screenshots/.
function(vorel_add_screen_test target)
  target_compile_definitions(${target} PRIVATE VOREL_SCREENSHOT_FOLDER="${CMAKE_BINARY_DIR}/screenshots")
  add_test(NAME ${target} COMMAND ${CMAKE_SOURCE_DIR}/tests/support/run_on_screen $<TARGET_FILE:${target}>)
  set_tests_properties(${target} PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]" TIMEOUT 300)
endfunction()

# One test program per folder under tests/<library>/ that holds .cpp files (at any depth), named
# after its path and linked to that library. Folders named screen/ hold screen tests.
function(vorel_add_test_folders library folder)
  file(GLOB_RECURSE all_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  set(dirs)
  foreach(src ${all_tests})
    get_filename_component(dir ${src} DIRECTORY)
    list(APPEND dirs ${dir})
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  foreach(dir ${dirs})
    file(GLOB test_sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR} ${dir})
    string(REPLACE "/" "_" target "test_${rel}")
    add_executable(${target} ${test_sources})
    target_link_libraries(${target} PRIVATE ${library} vorel_test_support GTest::gtest GTest::gmock)
    vorel_test_compile_options(${target})
    vorel_unity_test_program(${target})
    vorel_reuse_test_precompiled(${target} vorel_test_support)
    if(dir MATCHES "/screen$")
      vorel_add_screen_test(${target})
    else()
      # VOREL_TEST_PROPERTIES_<target> adds properties to every test of one program.
      vorel_discover_test_suites(${target}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${VOREL_TEST_PROPERTIES_${target}})
    endif()
  endforeach()
endfunction()

# A program that runs under an address-space limit (the metafile converter and its stand-in):
# the sanitizers' shadow memory alone would exceed it, so it is built without them.
function(vorel_without_sanitizers name)
  foreach(property COMPILE_OPTIONS LINK_OPTIONS)
    get_target_property(options ${name} ${property})
    if(options)
      list(FILTER options EXCLUDE REGEX "sanitize")
      set_target_properties(${name} PROPERTIES ${property} "${options}")
    endif()
  endforeach()
endfunction()
