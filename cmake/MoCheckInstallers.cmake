# Fails when an installer is called from anywhere but MoServices or the
# constructor of what it installs. An installer is a function declared in a
# header of app/ or platform/ as
#   MoThing* MoSetThing(MoThing* thing);
# that is, named MoSet... and returning the previous one of the type it takes
# (a pointer or a function type of this project). Plain operations named
# MoSet... (MoSetCommandChecked, MoSetMousePos) return nothing or something
# else and are not installers.
#
# In the product code (everything but tests/) every call of an installer
#   - is in app/startup/MoServices.cpp, or
#   - installs the object being made (MoSetThing(this)), or
#   - puts back what was there (nullptr, {}, or a saved previous one);
# and each installer has at least one call of the first two kinds, unless it
# is listed as installed by tests only (its default lives on its own floor)
# or as still pending. Run as
#   cmake -DSOURCE_DIR=<root> [-DTESTS_ONLY=a,b] [-DPENDING=c,d] -P cmake/MoCheckInstallers.cmake
cmake_minimum_required(VERSION 3.25)

string(REPLACE "," ";" tests_only "${TESTS_ONLY}")
string(REPLACE "," ";" pending "${PENDING}")
set(services_file "app/startup/MoServices.cpp")

set(type "T?Mo[A-Za-z0-9_]+[*]?")
set(declaration "^(${type}) (MoSet[A-Za-z0-9_]+)[(](${type}) [A-Za-z_][A-Za-z0-9_]*[)];")

file(GLOB_RECURSE headers RELATIVE "${SOURCE_DIR}" LIST_DIRECTORIES false
  "${SOURCE_DIR}/app/*.h" "${SOURCE_DIR}/platform/*.h")
list(SORT headers)
set(installers "")
foreach(header IN LISTS headers)
  file(STRINGS "${SOURCE_DIR}/${header}" lines REGEX "^T?Mo[A-Za-z0-9_]+[*]? MoSet")
  foreach(line IN LISTS lines)
    if(line MATCHES "${declaration}" AND CMAKE_MATCH_1 STREQUAL CMAKE_MATCH_3)
      list(APPEND installers "${CMAKE_MATCH_2}")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES installers)

set(offences 0)
foreach(name IN LISTS tests_only pending)
  if(NOT name IN_LIST installers)
    math(EXPR offences "${offences} + 1")
    message(STATUS "${name}: listed in cmake/MoLayers.cmake but no header declares it as an installer")
  endif()
endforeach()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" LIST_DIRECTORIES false
  "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
list(FILTER sources EXCLUDE REGEX "^(tests|build[^/]*)/")
list(SORT sources)
set(restore "^(this|nullptr|\\{\\}|(std::move[(])?[A-Za-z_]*[pP]revious[A-Za-z_]*[)]?)$")
set(installed "")
foreach(file IN LISTS sources)
  file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "MoSet[A-Za-z0-9_]+[(]")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*//")
      continue()
    endif()
    foreach(name IN LISTS installers)
      # The declaration and the definition name the installer too.
      if(line MATCHES "${type} ${name}[(]${type} [A-Za-z_]")
        continue()
      endif()
      set(rest "${line}")
      while(rest MATCHES "(^|[^A-Za-z0-9_])${name}[(]([^()]*([(][^()]*[)])?[^()]*)[)](.*)$")
        set(argument "${CMAKE_MATCH_2}")
        set(rest "${CMAKE_MATCH_4}")
        string(STRIP "${argument}" argument)
        if(file STREQUAL services_file OR argument STREQUAL "this")
          list(APPEND installed "${name}")
        endif()
        if(file STREQUAL services_file OR argument MATCHES "${restore}" OR name IN_LIST pending)
          continue()
        endif()
        math(EXPR offences "${offences} + 1")
        message(STATUS "${file}: ${name}(${argument}) installs outside MoServices (app/startup)")
      endwhile()
    endforeach()
  endforeach()
endforeach()

foreach(name IN LISTS installers)
  if(NOT name IN_LIST installed AND NOT name IN_LIST tests_only AND NOT name IN_LIST pending)
    math(EXPR offences "${offences} + 1")
    message(STATUS "${name}: neither MoServices nor a constructor of what it installs calls it")
  endif()
endforeach()

list(LENGTH installers count)
if(offences GREATER 0)
  message(FATAL_ERROR "${offences} installers are called out of place; every one belongs in "
                      "${services_file} or in the constructor of what it installs")
endif()
list(LENGTH pending pending_count)
message(STATUS "${count} installers, all in MoServices or their own constructors (${pending_count} still pending)")
