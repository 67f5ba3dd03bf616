# Fails when a host interface grows outside app/editing/hosts/, one header
# per host. Two rules:
#  - every pointer type of the table (struct MoControllerHosts in
#    app/editing/MoControllerHosts.h) is declared in app/editing/hosts/<Type>.h;
#  - no header on the floor of app/editing or above, outside
#    app/editing/hosts/, declares a class whose name ends in "Host" without a
#    base class. A "…Host" with a base implements a host (the preview player,
#    the GL image view, the tests' recording fakes); without one it is a new
#    interface the windows would meet through. Below app/editing, "…Host"
#    names a lower floor's own registration point (the shell, the GL view),
#    which the windows do not reach the controller through.
# Files below tests/ stand on the floor of the folder they test. Run as
#   cmake -DSOURCE_DIR=<root> -P cmake/MoCheckHosts.cmake
cmake_minimum_required(VERSION 3.25)
set(PROJECT_SOURCE_DIR "${SOURCE_DIR}")
include(${CMAKE_CURRENT_LIST_DIR}/MoLayers.cmake)

set(hosts_dir "app/editing/hosts")
set(table "${SOURCE_DIR}/app/editing/MoControllerHosts.h")
mo_floor_of("app/editing" editing_floor editing_unit)
set(offences 0)

# The table's pointer types, one field a line: "    MoTimelineHost* timeline = nullptr;".
file(READ "${table}" text)
if(NOT text MATCHES "struct MoControllerHosts[ \t\r\n]*{([^}]*)}")
  message(FATAL_ERROR "app/editing/MoControllerHosts.h: no struct MoControllerHosts")
endif()
string(REGEX MATCHALL "[A-Za-z0-9_]+\\*" fields "${CMAKE_MATCH_1}")
list(TRANSFORM fields REPLACE "\\*$" "")
list(REMOVE_DUPLICATES fields)
foreach(type IN LISTS fields)
  set(header "${SOURCE_DIR}/${hosts_dir}/${type}.h")
  set(found FALSE)
  if(EXISTS "${header}")
    file(STRINGS "${header}" heads REGEX "^[ \t]*(class|struct)[ \t]+${type}([ \t]|$)")
    foreach(head IN LISTS heads)
      if(NOT head MATCHES ";[ \t]*$")
        set(found TRUE)
      endif()
    endforeach()
  endif()
  if(NOT found)
    math(EXPR offences "${offences} + 1")
    message(STATUS "${type}: in the host table but not declared in ${hosts_dir}/${type}.h")
  endif()
endforeach()

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" LIST_DIRECTORIES false
  "${SOURCE_DIR}/app/*.h" "${SOURCE_DIR}/tools/*.h" "${SOURCE_DIR}/tests/*.h")
list(SORT files)
foreach(file IN LISTS files)
  if(file MATCHES "^${hosts_dir}/")
    continue()
  endif()
  set(rel "${file}")
  if(rel MATCHES "^tests/(.*)$")
    set(rel "${CMAKE_MATCH_1}")
  endif()
  mo_floor_of("${rel}" floor unit)
  if(floor LESS editing_floor)
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${file}" heads REGEX "^[ \t]*(class|struct)[ \t]+[A-Za-z0-9_]*Host([ \t:{]|$)")
  foreach(head IN LISTS heads)
    if(head MATCHES ";[ \t]*$")
      continue()   # a forward declaration
    endif()
    string(REGEX MATCH "(class|struct)[ \t]+([A-Za-z0-9_]*Host)(.*)$" _ "${head}")
    set(name "${CMAKE_MATCH_2}")
    set(rest "${CMAKE_MATCH_3}")
    if(rest MATCHES "^[ \t]*(final[ \t]*)?:[^:]")
      continue()   # implements a host
    endif()
    math(EXPR offences "${offences} + 1")
    message(STATUS "${file}: declares the host interface ${name}; it belongs in ${hosts_dir}/${name}.h")
  endforeach()
endforeach()

if(offences GREATER 0)
  message(FATAL_ERROR "${offences} host interfaces outside ${hosts_dir}/, one header per host")
endif()
list(LENGTH fields count)
message(STATUS "${count} hosts in the table, each in ${hosts_dir}/; no host interface outside it")
