# The symbol check catches what it is for: two libraries on two floors, one
# class declared in the lower folder, pass while every symbol is defined
# where it belongs and each private name lies in one source; with the
# class's key function defined in the higher library, the lower one calling
# up and two of its sources using one private name, the check must fail
# naming each symbol, both libraries and both sources. Run as
#   cmake -DSOURCE_DIR=<root> -DWORK_DIR=<scratch> -DPYTHON=<python3> -DCXX=<compiler>
#         -DGENERATOR=<generator> -P tests/layers/SeededSymbolOffences.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/SeededProject.cmake)

set(project "${WORK_DIR}/tree")
file(REMOVE_RECURSE "${WORK_DIR}")
mo_write_seeded_project("${project}" app/effects app/effectrender)
# The lower library is compiled in batches of one source, as a batched
# build whose two sources fell into different batches.
file(WRITE "${project}/app/effects/CMakeLists.txt" "mo_add_library(mo_effects SOURCES Atom.cpp Second.cpp)
set_target_properties(mo_effects PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 1)\n")
file(WRITE "${project}/app/effectrender/CMakeLists.txt" "mo_add_library(mo_effectrender SOURCES Render.cpp DEPS mo_effects)\n")
file(WRITE "${project}/app/effects/SeededAtom.h" "#pragma once
class SeededAtom {
public:
    virtual ~SeededAtom() = default;
    virtual void Initialize();
    int value = 0;
};
int seededLower();
")
set(lower_clean "#include \"app/effects/SeededAtom.h\"
void SeededAtom::Initialize() { value = 1; }
int seededLower() { return 1; }
")
set(higher_clean "#include \"app/effects/SeededAtom.h\"
int seededHigher() {
    SeededAtom atom;
    atom.Initialize();
    return atom.value + seededLower();
}
")
file(WRITE "${project}/app/effects/Atom.cpp" "${lower_clean}")
file(WRITE "${project}/app/effects/Second.cpp" "namespace {
int gSeededSecondCount = 0;
}
int seededSecond() { return ++gSeededSecondCount; }
")
file(WRITE "${project}/app/effectrender/Render.cpp" "${higher_clean}")

function(run_check out_result out_output)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${project}/build RESULT_VARIABLE result OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the seeded tree does not build:\n${out}${err}")
  endif()
  execute_process(COMMAND ${PYTHON} ${SOURCE_DIR}/cmake/MoCheckSymbols.py --manifest ${project}/build/mo_libraries.txt
                          --source-dir ${project}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${out_result} "${result}" PARENT_SCOPE)
  set(${out_output} "${out}${err}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND ${CMAKE_COMMAND} -S ${project} -B ${project}/build -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the seeded tree does not configure:\n${out}${err}")
endif()
run_check(result output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "failed on libraries whose symbols all point down:\n${output}")
endif()

# The split of the effect atoms, put back: the key function (and with it
# the vtable and typeinfo) one floor up, and a call from below to above;
# and the private name of one source used by another.
file(WRITE "${project}/app/effects/Atom.cpp" "#include \"app/effects/SeededAtom.h\"
namespace {
int gSeededSecondCount = 0;
}
int seededUpward();
int seededLower() { return seededUpward() + ++gSeededSecondCount; }
")
file(WRITE "${project}/app/effectrender/Render.cpp" "${higher_clean}
void SeededAtom::Initialize() { value = 1; }
int seededUpward() { return 2; }
")
run_check(result output)
if(result EQUAL 0)
  message(FATAL_ERROR "passed, but a class is split across two libraries and a call points up:\n${output}")
endif()
# The floors' numbers as cmake/MoLayers.cmake has them today.
include(${SOURCE_DIR}/cmake/MoLayers.cmake)
mo_floor_of(app/effects lower unit)
mo_floor_of(app/effectrender higher unit)
foreach(needle
    "mo_effects (app/effects, floor ${lower}) uses seededUpward(), defined in mo_effectrender (app/effectrender, floor ${higher}), which is not below it"
    "class SeededAtom (declared in app/effects/SeededAtom.h, library mo_effects (app/effects, floor ${lower})) has vtable for SeededAtom defined in mo_effectrender (app/effectrender, floor ${higher})"
    "has typeinfo for SeededAtom defined in mo_effectrender"
    "has SeededAtom::Initialize() defined in mo_effectrender"
    "mo_effects (app/effects, floor ${lower}) has the file-private name gSeededSecondCount in more than one source: app/effects/Atom.cpp, app/effects/Second.cpp")
  string(FIND "${output}" "${needle}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "failed without naming \"${needle}\":\n${output}")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
message(STATUS "a class split across two libraries, an upward call and a repeated private name are all caught")
