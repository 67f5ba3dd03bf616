# The fuzz targets of fuzz/ are declared once and built two ways:
# - in a fuzz build (MO_BUILD_FUZZ, clang): libFuzzer executables whose
#   undefined behaviour halts (fuzz/FuzzDefaults.cpp), so that a finding
#   leaves an artifact;
# - in a test build (MO_BUILD_TESTS): for each target with a folder of inputs
#   that once found a fault (fuzz/<area>/regressions/<target>), a test that
#   replays them through the target's own entry (tests/fuzz/FuzzReplayTest.cpp),
#   undefined behaviour halting there too under the sanitizers.

# mo_fuzz_instrument(LIBRARY ...): coverage instrumentation of the code a
# target reaches, in a fuzz build only.
function(mo_fuzz_instrument)
  if(MO_BUILD_FUZZ)
    foreach(library ${ARGN})
      target_compile_options(${library} PRIVATE -fsanitize=fuzzer-no-link)
    endforeach()
  endif()
endfunction()

# mo_add_fuzz_target(NAME SOURCES ... [LIBS ...] [DEFINITIONS ...])
function(mo_add_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;DEFINITIONS" ${ARGN})
  if(MO_BUILD_FUZZ)
    add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/FuzzDefaults.cpp)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  endif()
  # Globbed so that a folder added or removed configures the tree again.
  file(GLOB inputs CONFIGURE_DEPENDS LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/regressions/${name})
  if(MO_BUILD_TESTS AND inputs)
    string(REPLACE "fuzz_" "" short ${name})
    set(test test_replay_${short})
    mo_add_gtest(${test} SOURCES ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/fuzz/FuzzReplayTest.cpp
                 ${PROJECT_SOURCE_DIR}/fuzz/FuzzDefaults.cpp DEPS ${ARG_LIBS})
    # The harness and the replay stay units of their own, as in the fuzz build.
    set_target_properties(${test} PROPERTIES UNITY_BUILD OFF)
    target_compile_definitions(${test} PRIVATE ${ARG_DEFINITIONS} MO_FUZZ_TARGET="${name}" MO_FUZZ_SUITE=${name}
                               MO_FUZZ_REGRESSIONS="${inputs}")
  endif()
endfunction()
