# vendrel_add_test_folder(LABELS label [TIMEOUT seconds, 300 unless given] [LIBRARIES ...]
#                         [WITH_SUBFOLDERS] [COSTS regex seconds [regex seconds ...]])
# Builds every *.cpp of the calling folder into one GoogleTest program named after the folder
# and registers each of its tests with CTest under the folder's label. WITH_SUBFOLDERS takes in
# the sources of the folders below it too, for a program large enough to sort its files by role
# (such subfolders have no CMakeLists.txt of their own: that would make them programs).
# COSTS gives the tests whose names match a regex the seconds they take (the first match counts):
# a run in parallel starts the longest first. A fresh build has no timings of its own, so CTest
# otherwise starts them in the order they were found, and a long test found last is the run's tail.
find_package(GTest REQUIRED)
include(GoogleTest)

# vendrel_test_runs(target program...): the test program starts these programs, so they are built
# before it is linked. Its units compile meanwhile: a dependency of the target itself would make
# every unit wait until the programs are linked.
function(vendrel_test_runs target)
  foreach(program IN LISTS ARGN)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "$<TARGET_FILE:${program}>")
  endforeach()
endfunction()

function(vendrel_add_test_folder)
  cmake_parse_arguments(ARG "WITH_SUBFOLDERS" "TIMEOUT" "LABELS;LIBRARIES;COSTS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}/tests" "${CMAKE_CURRENT_SOURCE_DIR}")
  string(REPLACE "/" "_" name "${rel}")
  string(TOLOWER "test_${name}" target)
  if(ARG_WITH_SUBFOLDERS)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  else()
    file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE vendrel_testsupport ${ARG_LIBRARIES})
  vendrel_autogen_follows_sources(${target})
  vendrel_reuse_precompiled_headers(${target} vendrel_test_precompiled_headers)
  set_target_properties(${target} PROPERTIES AUTOGEN_ORIGIN_DEPENDS OFF)
  # Tests that start the program need it built.
  vendrel_test_runs(${target} vendrel)
  # The discovered tests lose the separators of a list property, so a folder has one label.
  list(LENGTH ARG_LABELS label_count)
  if(NOT label_count EQUAL 1)
    message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}: give the test folder exactly one label")
  endif()
  # One target per label builds the programs of that label alone (the sanitizer run of
  # scripts/test builds only the labels it runs).
  set(group "tests-${ARG_LABELS}")
  if(NOT TARGET ${group})
    add_custom_target(${group})
  endif()
  add_dependencies(${group} ${target})
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${ARG_LABELS}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT ${ARG_TIMEOUT})
  if(ARG_COSTS)
    vendrel_test_costs(${target} ${ARG_COSTS})
  endif()
endfunction()

# The tests are found when CTest runs (their list in <target>_TESTS), so their costs are set then,
# by a script CTest reads after the one that adds them.
function(vendrel_test_costs target)
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${target}_costs.cmake")
  set(body "foreach(test IN LISTS ${target}_TESTS)\n")
  set(costs ${ARGN})
  list(LENGTH costs count)
  math(EXPR odd "${count} % 2")
  if(odd)
    message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}: COSTS takes pairs of a regex and seconds")
  endif()
  set(keyword "if")
  while(costs)
    list(POP_FRONT costs regex seconds)
    string(APPEND body "  ${keyword}(test MATCHES [==[${regex}]==])\n    set_tests_properties(\"\${test}\" PROPERTIES COST ${seconds})\n")
    set(keyword "elseif")
  endwhile()
  string(APPEND body "  endif()\nendforeach()\n")
  file(WRITE "${script}" "${body}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()
