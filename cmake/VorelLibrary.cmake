# One static library per top-level folder; its sources are every .cpp/.h below it, so adding a
# unit needs no edit here.
function(vorel_add_library name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/${folder}/*.cpp
    ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# One test program per folder under tests/<library>/<unit folder>/, linked to that library.
function(vorel_add_test_folders library folder)
  file(GLOB subfolders LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*)
  foreach(sub ${subfolders})
    if(IS_DIRECTORY ${sub})
      file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS ${sub}/*.cpp ${sub}/*.h)
      if(test_sources)
        get_filename_component(subname ${sub} NAME)
        set(target test_${folder}_${subname})
        add_executable(${target} ${test_sources})
        target_link_libraries(${target} PRIVATE ${library} vorel_test_support GTest::gtest GTest::gmock)
        gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
          PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
      endif()
    endif()
  endforeach()
endfunction()
