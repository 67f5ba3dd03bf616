# Fails when an #include points up: a file includes a header of a library on
# its own floor or a higher one (cmake/MoLayers.cmake), or, inside a folder
# with floors of its own (MO_INNER_FLOOR_FOLDERS), a file of the folder on a
# higher floor than its own; a file of such a folder that stands on none of
# them fails too. Files below tests/ stand on the floor of the folder they
# test, and on no floor inside it. Run as
#   cmake -DSOURCE_DIR=<root> -P cmake/MoCheckIncludes.cmake
cmake_minimum_required(VERSION 3.25)
set(PROJECT_SOURCE_DIR "${SOURCE_DIR}")
include(${CMAKE_CURRENT_LIST_DIR}/MoLayers.cmake)

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" LIST_DIRECTORIES false
  "${SOURCE_DIR}/app/*.h" "${SOURCE_DIR}/app/*.cpp"
  "${SOURCE_DIR}/platform/*.h" "${SOURCE_DIR}/platform/*.cpp"
  "${SOURCE_DIR}/texture/*.h" "${SOURCE_DIR}/texture/*.cpp"
  "${SOURCE_DIR}/libqdlog/*.h" "${SOURCE_DIR}/libqdlog/*.cpp" "${SOURCE_DIR}/libqdlog/*.mm"
  "${SOURCE_DIR}/Converter/*.h" "${SOURCE_DIR}/Converter/*.cpp"
  "${SOURCE_DIR}/bridge/*.h" "${SOURCE_DIR}/bridge/*.cpp"
  "${SOURCE_DIR}/tests/*.h" "${SOURCE_DIR}/tests/*.cpp")
list(SORT files)

set(offences 0)
set(pending 0)
foreach(file IN LISTS files)
  set(rel "${file}")
  if(rel MATCHES "^tests/(.*)$")
    set(rel "${CMAKE_MATCH_1}")
  endif()
  mo_floor_of("${rel}" floor unit)
  if(floor EQUAL -1)
    continue()
  endif()
  set(inner -1)
  if(unit IN_LIST MO_INNER_FLOOR_FOLDERS AND NOT file MATCHES "^tests/")
    mo_inner_floor_of("${unit}" "${rel}" inner)
    if(inner EQUAL -1)
      math(EXPR offences "${offences} + 1")
      message(STATUS "${file}: stands on no floor inside ${unit}")
    endif()
  endif()
  file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      continue()
    endif()
    set(header "${CMAKE_MATCH_1}")
    set(target "${header}")
    if(target MATCHES "^tests/(.*)$")
      set(target "${CMAKE_MATCH_1}")
    endif()
    mo_floor_of("${target}" header_floor header_unit)
    if(header_unit STREQUAL unit AND inner GREATER -1)
      mo_inner_floor_of("${unit}" "${target}" header_inner)
      if(header_inner GREATER inner)
        math(EXPR offences "${offences} + 1")
        message(STATUS "${file}: includes ${header} (floor ${header_inner} inside ${unit}) from floor ${inner} inside it")
      endif()
      continue()
    endif()
    if(header_floor EQUAL -1 OR header_unit STREQUAL unit OR header_floor LESS floor)
      continue()
    endif()
    set(text "${file}: includes ${header} (${header_unit}, floor ${header_floor}) from ${unit}, floor ${floor}")
    if(unit IN_LIST MO_FLOORS_PENDING)
      math(EXPR pending "${pending} + 1")
      message(STATUS "pending: ${text}")
    else()
      math(EXPR offences "${offences} + 1")
      message(STATUS "${text}")
    endif()
  endforeach()
endforeach()

list(LENGTH files count)
if(offences GREATER 0)
  message(FATAL_ERROR "${offences} #include lines point up (${pending} more in folders still pending); "
                      "the floors are listed in cmake/MoLayers.cmake")
endif()
message(STATUS "${count} files: no #include points up (${pending} in folders still pending)")
