# Helpers that keep the per-folder CMakeLists.txt files short.

# mo_add_library(NAME [TESTS_ONLY] SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# A static library whose public include root is the source root, so headers
# are included by their path from there ("app/foundation/MoLog.h"). One
# marked TESTS_ONLY (the test driver) is linked by nothing outside tests/,
# bench/ and fuzz/ (mo_check_layers) and is no product library.
function(mo_add_library name)
  cmake_parse_arguments(ARG "TESTS_ONLY" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  if(ARG_TESTS_ONLY)
    set_target_properties(${name} PROPERTIES MO_TESTS_ONLY TRUE)
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
  if(ARG_PRIVATE_DEPS)
    target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_DEPS})
  endif()
  # Its dependencies are checked against the floors once every folder joined.
  set_property(GLOBAL APPEND PROPERTY MO_LAYERED_TARGETS ${name})
endfunction()

# mo_add_gtest(NAME SOURCES ... [DEPS ...] [LABELS ...] [GUI])
# One test executable; its cases are registered with CTest one by one.
# Each test runs with its own HOME, so nothing touches the user's files, a
# runtime folder in it, and its own folder for temporary files (TMPDIR) that
# the check at the end of the suite finds empty (tests/CMakeLists.txt).
# GUI tests use Qt's offscreen platform unless a display is asked for;
# those that do run one at a time.
function(mo_add_gtest name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;DEPS;LABELS" ${ARGN})
  find_package(GTest REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  set_target_properties(${name} PROPERTIES MO_IS_TEST TRUE)
  set_property(GLOBAL APPEND PROPERTY MO_LAYERED_TARGETS ${name})
  set(home ${CMAKE_BINARY_DIR}/testhome/${name})
  set(temp ${CMAKE_BINARY_DIR}/testtmp/${name})
  # Tests write below HOME and TMPDIR; a fresh build tree has no such
  # folders yet. The runtime folder must be the user's alone.
  file(MAKE_DIRECTORY ${home}/.run ${temp})
  file(CHMOD ${home}/.run DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  set(env "HOME=${home};TMPDIR=${temp};XDG_RUNTIME_DIR=${home}/.run")
  list(APPEND env "MOTILOOM_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data;LC_ALL=C.UTF-8")
  if(NOT ARG_GUI)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  # The environment rides on the test command itself (env): a list handed
  # to the discovered tests' properties loses its separators. The system's
  # env starts in a tenth of the time of cmake -E env, which thousands of
  # test runs each pay.
  find_program(MO_ENV_PROGRAM env REQUIRED)
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${MO_ENV_PROGRAM};${env}")
  set(props TIMEOUT 300 FIXTURES_REQUIRED mo_temp)
  if(ARG_GUI)
    # GUI tests share the one X display of the run and read the screen
    # back: two at once would cover each other's windows.
    list(APPEND props RESOURCE_LOCK x_display)
  endif()
  if(ARG_LABELS)
    list(APPEND props LABELS "${ARG_LABELS}")
  endif()
  include(GoogleTest)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${props})
endfunction()
