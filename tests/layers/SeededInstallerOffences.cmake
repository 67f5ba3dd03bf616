# The installer check catches what it is for: a tree whose installers are
# called from MoServices and from the constructor of a window passes; the
# same tree with an installer nobody calls, and with one called from a third
# place, fails naming both. Run as
#   cmake -DSOURCE_DIR=<root> -DWORK_DIR=<scratch> -P tests/layers/SeededInstallerOffences.cmake
cmake_minimum_required(VERSION 3.25)

function(run_check tree out_result out_output)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} ${ARGN} -P ${SOURCE_DIR}/cmake/MoCheckInstallers.cmake
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \t\r\n]+" " " output "${out}${err}")
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_output} "${output}" PARENT_SCOPE)
endfunction()

function(expect_failure what result output needle)
  if(result EQUAL 0)
    message(FATAL_ERROR "${what}: passed, but the seeded installer is out of place")
  endif()
  string(FIND "${output}" "${needle}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${what}: failed without naming \"${needle}\":\n${output}")
  endif()
endfunction()

function(expect_success what result output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${what}: failed on a tree whose installers are all in place:\n${output}")
  endif()
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
set(tree "${WORK_DIR}/tree")

# A source of the foundation installed by the start-up routine, a host that
# the window registers itself as, and a plain operation named MoSet....
file(WRITE "${tree}/app/foundation/MoSource.h"
  "class MoSource;\nMoSource* MoSetSource(MoSource* source);\nvoid MoSetMousePos(int x, int y);\n")
file(WRITE "${tree}/app/foundation/MoSource.cpp"
  "MoSource* MoSetSource(MoSource* source) { return source; }\nvoid MoSetMousePos(int x, int y) {}\n")
file(WRITE "${tree}/app/editing/MoPanelHost.h" "class MoPanelHost;\nMoPanelHost* MoSetPanelHost(MoPanelHost* host);\n")
file(WRITE "${tree}/app/views/TPanel.cpp"
  "TPanel::TPanel() : previous_(MoSetPanelHost(this)) {}\nTPanel::~TPanel() { MoSetPanelHost(previous_); }\n"
  "void TPanel::moved() { MoSetMousePos(1, 2); }\n")
file(WRITE "${tree}/app/startup/MoServices.cpp"
  "MoServices::MoServices() { previous_ = MoSetSource(&source); }\nMoServices::~MoServices() { MoSetSource(nullptr); }\n")
# Tests install their fakes as they like.
file(WRITE "${tree}/tests/app/editing/FakeTest.cpp" "MoSetSource(&fake);\n")
run_check("${tree}" result output)
expect_success("clean tree" "${result}" "${output}")

# An installer nobody calls, and the source installed by an editor too.
file(WRITE "${tree}/app/model/MoMaker.h" "using MoMaker = int (*)();\nMoMaker MoSetMaker(MoMaker maker);\n")
file(WRITE "${tree}/app/editing/MoEditor.cpp" "void MoEditor::start() {\n    MoSetSource(&mine);\n}\n")
run_check("${tree}" result output)
expect_failure("seeded" "${result}" "${output}" "MoSetMaker: neither MoServices nor a constructor")
expect_failure("seeded" "${result}" "${output}" "app/editing/MoEditor.cpp: MoSetSource(&mine) installs outside MoServices")

# Listed as pending and as installed by tests only, the same tree passes;
# a listed name that is no installer fails.
run_check("${tree}" result output -DTESTS_ONLY=MoSetMaker -DPENDING=MoSetSource)
expect_success("listed" "${result}" "${output}")
run_check("${tree}" result output -DTESTS_ONLY=MoSetMaker,MoSetMousePos -DPENDING=MoSetSource)
expect_failure("stale list" "${result}" "${output}" "MoSetMousePos: listed in cmake/MoLayers.cmake")

file(REMOVE_RECURSE "${WORK_DIR}")
message(STATUS "an installer nobody calls and one called out of place are both caught")
