# The host check catches what it is for: a tree whose table names a host
# declared outside app/editing/hosts/, and a panel folder that declares a
# host interface of its own, must fail, naming both; the same tree with
# every interface in its own header, an implementation beside a panel and a
# lower floor's own host passes. Run as
#   cmake -DSOURCE_DIR=<root> -DWORK_DIR=<scratch> -P tests/layers/SeededHostOffences.cmake
cmake_minimum_required(VERSION 3.25)

function(run_check tree out_result out_output)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -P ${SOURCE_DIR}/cmake/MoCheckHosts.cmake
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \t\r\n]+" " " output "${out}${err}")
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_output} "${output}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
set(tree "${WORK_DIR}/hosts")
file(WRITE "${tree}/app/editing/MoControllerHosts.h"
  "class MoPanelHost;\nclass MoOtherHost;\nstruct MoControllerHosts {\n    MoPanelHost* panel = nullptr;\n"
  "    MoOtherHost* first = nullptr;\n    MoOtherHost* second = nullptr;\n};\n")
file(WRITE "${tree}/app/editing/hosts/MoPanelHost.h" "class MoPanelHost {\npublic:\n    virtual void update() {}\n};\n")
file(WRITE "${tree}/app/editing/hosts/MoOtherHost.h" "class MoOtherHost : public MoPanelHost {\n};\n")
file(WRITE "${tree}/app/editing/MoPlayerHost.h" "class MoPlayerHost;\nclass MoPlayerHost final : public MoPanelHost {\n};\n")
file(WRITE "${tree}/app/views/panel/TPanel.h" "class TPanel : public TForm, public MoPanelHost {\n};\n")
file(WRITE "${tree}/app/foundation/MoShellHost.h" "class MoShellHost {\n};\n")
file(WRITE "${tree}/tests/app/editing/MoRecordingHosts.h" "struct MoRecordingPanelHost : MoPanelHost {\n};\n")
run_check("${tree}" result output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "clean tree: failed with every host in its own header:\n${output}")
endif()

# Seeded: the table's second type moves beside the controller, and a panel
# folder grows an interface (and a nested one, indented) of its own.
file(REMOVE "${tree}/app/editing/hosts/MoOtherHost.h")
file(WRITE "${tree}/app/editing/MoOtherHost.h" "class MoOtherHost : public MoPanelHost {\n};\n")
file(WRITE "${tree}/app/views/panel/MoSideHost.h" "class MoSideHost {\n};\nstruct X {\n    struct MoInnerHost\n    {\n    };\n};\n")
run_check("${tree}" result output)
if(result EQUAL 0)
  message(FATAL_ERROR "seeded tree: passed, but two host interfaces lie outside app/editing/hosts/")
endif()
foreach(needle
    "MoOtherHost: in the host table but not declared in app/editing/hosts/MoOtherHost.h"
    "app/views/panel/MoSideHost.h: declares the host interface MoSideHost"
    "app/views/panel/MoSideHost.h: declares the host interface MoInnerHost")
  string(FIND "${output}" "${needle}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "seeded tree: failed without naming \"${needle}\":\n${output}")
  endif()
endforeach()
foreach(innocent MoPlayerHost MoShellHost MoRecordingPanelHost TPanel)
  string(FIND "${output}" "${innocent}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "seeded tree: names ${innocent}, which is no misplaced interface:\n${output}")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
message(STATUS "a host outside app/editing/hosts/ is caught, in the table and in a panel folder")
