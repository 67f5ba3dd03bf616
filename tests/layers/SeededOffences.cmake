# The floor checks catch what they are for: a tree with one upward #include
# and one upward link must fail both checks, naming the offender, while the
# same tree without them passes; so must a product library that links the
# library only tests link. Run as
#   cmake -DSOURCE_DIR=<root> -DWORK_DIR=<scratch> -P tests/layers/SeededOffences.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/SeededProject.cmake)

function(expect_failure what result output needle)
  if(result EQUAL 0)
    message(FATAL_ERROR "${what}: passed, but the seeded offence points up")
  endif()
  # Messages come wrapped at some width.
  string(REGEX REPLACE "[ \t\r\n]+" " " output "${output}")
  string(FIND "${output}" "${needle}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${what}: failed without naming \"${needle}\":\n${output}")
  endif()
endfunction()

function(expect_success what result output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${what}: failed on a tree whose arrows all point down:\n${output}")
  endif()
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")

# Includes: a serialisation file and a serialisation test that reach the GUI
# shell, beside a shell file that includes serialisation as it may; inside
# the editing library, an undo record that reaches the controller, beside
# the controller that includes the record and a test that includes both.
set(tree "${WORK_DIR}/includes")
file(WRITE "${tree}/app/shell/Down.cpp" "#include \"app/serialization/MoArchive.h\"\n")
file(WRITE "${tree}/app/serialization/MoArchive.h" "#pragma once\n")
file(WRITE "${tree}/app/editing/MoController.cpp" "#include \"app/editing/MoFrameUndo.h\"\n")
file(WRITE "${tree}/app/editing/MoFrameUndo.h" "#pragma once\n")
file(WRITE "${tree}/tests/app/editing/MoFrameUndoTest.cpp"
     "#include \"app/editing/MoController.h\"\n#include \"app/editing/MoFrameUndo.h\"\n")
set(check ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -P ${SOURCE_DIR}/cmake/MoCheckIncludes.cmake)
execute_process(COMMAND ${check} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
expect_success("includes, clean tree" "${result}" "${out}${err}")
file(WRITE "${tree}/app/serialization/Seeded.cpp" "#include \"app/shell/GxGuiShell.h\"\n")
file(WRITE "${tree}/tests/app/serialization/SeededTest.cpp" "  #  include \"app/shell/GxGuiShell.h\"\n")
file(WRITE "${tree}/app/editing/MoFrameUndo.cpp" "#include \"app/editing/MoController.h\"\n")
execute_process(COMMAND ${check} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
expect_failure("includes" "${result}" "${out}${err}" "app/serialization/Seeded.cpp: includes app/shell/GxGuiShell.h")
expect_failure("includes" "${result}" "${out}${err}" "tests/app/serialization/SeededTest.cpp: includes app/shell/GxGuiShell.h")
expect_failure("includes inside a folder" "${result}" "${out}${err}"
               "app/editing/MoFrameUndo.cpp: includes app/editing/MoController.h")

# Links: the same floors as the real tree, two libraries, configured twice.
set(project "${WORK_DIR}/links")
mo_write_seeded_project("${project}" app/shell app/serialization)
file(WRITE "${project}/app/shell/CMakeLists.txt" "mo_add_library(mo_shell SOURCES ${project}/empty.cpp)\n")
file(WRITE "${project}/empty.cpp" "")
file(WRITE "${project}/app/serialization/CMakeLists.txt" "mo_add_library(mo_serialization SOURCES ${project}/empty.cpp)\n")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${project} -B ${project}/clean RESULT_VARIABLE result OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
expect_success("links, clean tree" "${result}" "${out}${err}")
file(APPEND "${project}/app/serialization/CMakeLists.txt" "target_link_libraries(mo_serialization PUBLIC mo_shell)\n")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${project} -B ${project}/seeded RESULT_VARIABLE result OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
expect_failure("links" "${result}" "${out}${err}" "mo_serialization (app/serialization, floor")
expect_failure("links" "${result}" "${out}${err}" "links mo_shell (app/shell, floor")

# The tests' own library, on a lower floor: linked by no product library.
file(WRITE "${project}/app/serialization/CMakeLists.txt"
     "mo_add_library(mo_serialization SOURCES ${project}/empty.cpp)\n"
     "mo_add_library(mo_serialization_driver TESTS_ONLY SOURCES ${project}/empty.cpp DEPS mo_serialization)\n")
file(WRITE "${project}/app/shell/CMakeLists.txt" "mo_add_library(mo_shell SOURCES ${project}/empty.cpp)\n")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${project} -B ${project}/driver-clean RESULT_VARIABLE result
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
expect_success("tests only, clean tree" "${result}" "${out}${err}")
file(APPEND "${project}/app/shell/CMakeLists.txt" "target_link_libraries(mo_shell PUBLIC mo_serialization_driver)\n")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${project} -B ${project}/driver-seeded RESULT_VARIABLE result
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
expect_failure("tests only" "${result}" "${out}${err}" "mo_shell (app/shell) links mo_serialization_driver, which only tests link")

file(REMOVE_RECURSE "${WORK_DIR}")
message(STATUS "an upward include, one inside a folder, an upward link and the tests' library in a product library are caught")
