# One CTest test per GoogleTest suite of a program, not per case. Under the sanitizers every test
# process pays for loading the program and starting Qt, which costs more than most cases take;
# a suite shares that cost while `ctest -R <Suite>` still picks one suite. One case is run with
# the program itself: `tests/<program> --gtest_filter=<Suite>.<Case>`.
#
# Like gtest_discover_tests(DISCOVERY_MODE PRE_TEST), the suites are listed when CTest starts,
# from the program as built, so adding a case needs no configure step.
set(VOREL_TEST_SUITES_LISTER ${CMAKE_CURRENT_LIST_DIR}/VorelListTestSuites.cmake)

#
# VOREL_SUITE_PROPERTIES_<suite> adds properties to one suite only, e.g. a lock for a suite that
# claims a bus name its neighbours in the same program leave alone.
function(vorel_discover_test_suites target)
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  # The properties travel as lists in bracket arguments, which keep their separators.
  set(suite_properties "")
  get_cmake_property(variables VARIABLES)
  foreach(variable IN LISTS variables)
    if(variable MATCHES "^VOREL_SUITE_PROPERTIES_")
      string(APPEND suite_properties "set(${variable} [==[${${variable}}]==])\n")
    endif()
  endforeach()
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(VOREL_SUITES_PROGRAM \"$<TARGET_FILE:${target}>\")
set(VOREL_SUITES_TARGET \"${target}\")
set(VOREL_SUITES_PROPERTIES [==[${ARGN}]==])
${suite_properties}include(\"${VOREL_TEST_SUITES_LISTER}\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
