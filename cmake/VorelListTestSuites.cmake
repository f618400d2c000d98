# Runs when CTest reads the tests (see VorelTestSuites.cmake): lists the suites of
# VOREL_SUITES_PROGRAM and adds one test per suite.
if(NOT EXISTS "${VOREL_SUITES_PROGRAM}")
  # Not built yet: one test that fails and says so, like CTest's own "Not Run".
  add_test("${VOREL_SUITES_TARGET}_NOT_BUILT" "${VOREL_SUITES_PROGRAM}")
  return()
endif()
execute_process(COMMAND "${VOREL_SUITES_PROGRAM}" --gtest_list_tests
  OUTPUT_VARIABLE listing RESULT_VARIABLE listed ERROR_VARIABLE errors
  TIMEOUT 120)
if(NOT listed EQUAL 0)
  add_test("${VOREL_SUITES_TARGET}_LIST_FAILED" "${VOREL_SUITES_PROGRAM}" --gtest_list_tests)
  message(WARNING "${VOREL_SUITES_PROGRAM} --gtest_list_tests failed (${listed}): ${errors}")
  return()
endif()
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # A suite line starts in the first column and ends in "." (a typed or value-parameterized
  # suite may carry a "  # TypeParam = …" comment); case lines are indented.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    add_test("${suite}" "${VOREL_SUITES_PROGRAM}" "--gtest_filter=${suite}.*")
    if(VOREL_SUITES_PROPERTIES)
      set_tests_properties("${suite}" PROPERTIES ${VOREL_SUITES_PROPERTIES})
    endif()
    if(VOREL_SUITE_PROPERTIES_${suite})
      set_tests_properties("${suite}" PROPERTIES ${VOREL_SUITE_PROPERTIES_${suite}})
    endif()
  endif()
endforeach()
