# vendrel_add_test_folder(LABELS label [TIMEOUT seconds, 300 unless given] [LIBRARIES ...]
#                         [WITH_SUBFOLDERS])
# Builds every *.cpp of the calling folder into one GoogleTest program named after the folder
# and registers each of its tests with CTest under the folder's label. WITH_SUBFOLDERS takes in
# the sources of the folders below it too, for a program large enough to sort its files by role
# (such subfolders have no CMakeLists.txt of their own: that would make them programs).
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
  cmake_parse_arguments(ARG "WITH_SUBFOLDERS" "TIMEOUT" "LABELS;LIBRARIES" ${ARGN})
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
endfunction()
