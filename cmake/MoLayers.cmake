# The floors of the code, lowest first. A library links and includes only
# libraries on floors below its own: mo_add_library fails the configuration
# on a dependency that is not lower, and the test mo_layers_includes fails on
# an #include that points up. A test executable of tests/<folder> stands on
# the floor of <folder> and may link that folder's library, what lies below
# it and test-support libraries of the same folders.
#
# Each floor is one string of folders, paths from the source root. "dir/*"
# stands for every folder directly below dir, each a library of its own on
# that floor; a folder below a named one belongs to it (app/imaging/qdimg is
# part of app/imaging). Libraries on one floor do not use each other.
set(MO_FLOORS
  # Runtime and system layers on the standard library and system libraries.
  "platform/rtl"
  "platform/os platform/bitmap platform/texkit platform/poly2tri platform/webp platform/net platform/ipc"
  # The texture codec and usage-log libraries.
  "texture/* libqdlog"
  # Qt from here up: its connection to the X server, which the two Qt layers
  # share, then Qt behind the user-interface and GL layers.
  "platform/xdisplay"
  "platform/ui platform/gl"
  # Subsystem 1 and the small vocabularies everything shares.
  "app/foundation"
  # Small pieces on the foundation that the floors above share: the
  # timeline's selection, the load progress dialog's queue and the HTTP
  # client.
  "app/selection app/progress app/http"
  # The undo core: commands, per-item buffers, the global order, the view sink.
  "app/undo"
  "app/serialization"
  # On the archives: 4 x 4 transforms and vectors (written as text), the
  # global undo buffer and command runner over the documents, and the update
  # check over the HTTP client.
  "app/geometry app/globalundo app/update"
  "app/imaging"
  # Attributes, keys, animation packs and cell maps; effect documents; the
  # project that owns them all.
  "app/model"
  "app/effects"
  "app/project"
  # The model's data on the editor clipboard, in the byte form other running
  # editors read; pasted cell references are looked up in the current project.
  "app/clipboard"
  "app/settings"
  "app/gl"
  # Playing animations; the effect runtimes that effect parts play with
  # (installed by the start-up routine), then exports that play animations.
  "app/playback"
  "app/effectrender"
  "app/export"
  # Usage statistics: the dispatcher counts commands.
  "app/stats"
  # The controller, the edit operations and their undo records, the host
  # interfaces the windows meet through, the window ids and descriptions.
  "app/editing"
  # The automatic backup of the current project, which the dispatcher waits
  # for, and the progress display it shows.
  "app/backup"
  # Edits for older editor versions: the converter of deprecated features,
  # the export for older versions and the project tools that run them; the
  # opening of a project with the repairs of what older versions wrote.
  "app/compat"
  # Named commands: the table and its families, the dispatcher, the runs of
  # the tool commands.
  "app/commands"
  # The program's own widgets every window shares: number boxes and fields,
  # the tag list, the text slider, the click timer and the notice row.
  "app/widgets"
  # Start-up services and the GUI shell: every window stands on them.
  "app/shell"
  # The colour picker: dialogs, tool windows and panels all call it.
  "app/colorpicker"
  # Dialogs, then the editors and tool windows that open them, then the
  # panels that open both. Windows of one floor meet through the controller's
  # hosts, never directly.
  "app/dialogs"
  "app/editors/*"
  "app/views/*"
  # The main window makes every panel, editor and dialog.
  "app/mainwindow"
  # The one start-up routine of every executable.
  "app/startup"
  # Executables and the deliverables nothing else links.
  "app/program tools/* Converter bridge")

# Folders still being brought onto their floors: their offences are
# reported as warnings, not errors, until they leave this list.
set(MO_FLOORS_PENDING)

# Floors inside a library. For each folder of MO_INNER_FLOOR_FOLDERS,
# MO_INNER_FLOORS_<folder> lists its floors, lowest first, each one string of
# file patterns relative to the folder ("*" any run of characters but "/"). A
# file stands on the lowest floor with a pattern that matches it and includes
# files of the folder on its own floor or lower ones only (the test
# mo_layers_includes); a file no pattern matches is an error.
set(MO_INNER_FLOOR_FOLDERS app/editing)
set(MO_INNER_FLOORS_app/editing
  # The windows' interfaces: the hosts and their registry, the window ids
  # and descriptions, the tool windows' listener lists.
  "hosts/* MoWindowId.h MoWindowDescriptions.* MoControllerHosts.* MoToolWindowListeners.*"
  # What the controller calls and stands on: the edit operations' door and
  # its setup-mode switch, the undo records, the navigation, the player
  # hosts, the view updater's refreshes, and the small pieces the edits share.
  "MoEditOperations.h MoEditOperations.cpp MoEditOperationsSetupMode.cpp MoKeyValueOperation.* Mo*Undo.*
   MoAnimeNavigation.* MoAnimePlayerHost.* MoControllerPlayerHost.* MoViewUpdater.h MoViewUpdater.cpp
   MoFileUsageQueries.* MoQueryGoNotUndoable.* MoRenamedDocumentReferences.* MoProjectFileSupport.h
   MoPartPredicate.h MoVolatileAttrKeyList.h MoUnitValues.* MoProjectOpener.*"
  # The controller.
  "MoController.h MoController.cpp"
  # Whatever goes through it: its own topics and its view sink, the edit
  # operations' other topics, the key edits and their requests, the view
  # updates through the controller and the part rules.
  "*")

# Installers (cmake/MoCheckInstallers.cmake) that only tests call: test
# seams. The default lives on the installer's own floor, is what the program
# runs with, and nothing in the program ever replaces it.
set(MO_INSTALLERS_TESTS_ONLY
  # The Qt message box and file panel of platform/ui (the overloads taking a
  # function there; the foundation's presenter of the same name is
  # installed by MoServices): tests answer them with scripted replies.
  MoSetMessagePresenter MoSetFilePresenter
  # The project tools' built-in bodies run the converter of deprecated
  # features, the export for older versions and the project optimiser;
  # tests swap in a recorder of the calls.
  MoSetProjectTools
  # checkForUpdate itself becomes the query of the update server; tests put
  # a checker without a network in its place.
  MoSetUpdateChecker
  # The network layer asks the system's resolver; tests answer the names of
  # a test domain with loopback addresses.
  MoSetNetResolver
  # The usage statistics hand their records to the log client library's
  # exports; tests record the calls instead.
  MoSetLogClient
  # The layer's driver: the test driver (platform/ui/UiTest.cpp, the
  # library mo_ui_test that only tests link) drives the forms in place of a
  # user.
  MoSetUiDriver)
# Installers still called where their implementation is first made, or not
# yet by the program at all: they are reported, not failed, until they
# leave this list.
set(MO_INSTALLERS_PENDING)

# mo_floor_of(PATH FLOOR UNIT): the floor index (-1 when none) and the
# library folder of a path relative to the source root.
function(mo_floor_of path out_floor out_unit)
  set(best_floor -1)
  set(best_unit "")
  set(best_length 0)
  set(index 0)
  foreach(floor IN LISTS MO_FLOORS)
    string(REPLACE " " ";" entries "${floor}")
    foreach(entry IN LISTS entries)
      if(entry MATCHES "^(.*)/\\*$")
        set(prefix "${CMAKE_MATCH_1}/")
        string(LENGTH "${prefix}" length)
        string(SUBSTRING "${path}/" 0 ${length} head)
        if(head STREQUAL prefix AND length GREATER best_length)
          string(SUBSTRING "${path}/" ${length} -1 rest)
          string(REGEX MATCH "^[^/]+" first "${rest}")
          if(first)
            set(best_floor ${index})
            set(best_unit "${prefix}${first}")
            set(best_length ${length})
          endif()
        endif()
      else()
        string(LENGTH "${entry}/" length)
        string(SUBSTRING "${path}/" 0 ${length} head)
        if(head STREQUAL "${entry}/" AND length GREATER best_length)
          set(best_floor ${index})
          set(best_unit "${entry}")
          set(best_length ${length})
        endif()
      endif()
    endforeach()
    math(EXPR index "${index} + 1")
  endforeach()
  set(${out_floor} ${best_floor} PARENT_SCOPE)
  set(${out_unit} "${best_unit}" PARENT_SCOPE)
endfunction()

# mo_inner_floor_of(FOLDER PATH FLOOR): the floor inside FOLDER of the file
# at PATH (relative to the source root, inside FOLDER); -1 when no pattern
# of MO_INNER_FLOORS_<FOLDER> matches it.
function(mo_inner_floor_of folder path out_floor)
  string(LENGTH "${folder}/" length)
  string(SUBSTRING "${path}" ${length} -1 name)
  set(index 0)
  foreach(floor IN LISTS MO_INNER_FLOORS_${folder})
    string(REGEX REPLACE "[ \t\r\n]+" ";" patterns "${floor}")
    foreach(pattern IN LISTS patterns)
      if(pattern STREQUAL "")
        continue()
      endif()
      string(REPLACE "." "\\." regex "${pattern}")
      string(REPLACE "*" "[^/]*" regex "${regex}")
      if(name MATCHES "^${regex}$")
        set(${out_floor} ${index} PARENT_SCOPE)
        return()
      endif()
    endforeach()
    math(EXPR index "${index} + 1")
  endforeach()
  set(${out_floor} -1 PARENT_SCOPE)
endfunction()

# The floor and library folder of a target of this project, by the folder
# that defines it; a test's folder below tests/ stands for the folder it
# tests. -1 for targets from outside (Qt, pugixml, ...).
function(mo_floor_of_target target out_floor out_unit)
  set(${out_floor} -1 PARENT_SCOPE)
  if(NOT TARGET ${target})
    return()
  endif()
  get_target_property(imported ${target} IMPORTED)
  if(imported)
    return()
  endif()
  get_target_property(dir ${target} SOURCE_DIR)
  file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${dir}")
  if(rel MATCHES "^tests/(.*)$")
    set(rel "${CMAKE_MATCH_1}")
  endif()
  mo_floor_of("${rel}" floor unit)
  get_target_property(is_test ${target} MO_IS_TEST)
  if(floor EQUAL -1 AND is_test)
    # A test of the whole tree (its environment, say) stands on top.
    list(LENGTH MO_FLOORS floor)
    math(EXPR floor "${floor} - 1")
    set(unit "tests")
  endif()
  set(${out_floor} ${floor} PARENT_SCOPE)
  set(${out_unit} "${unit}" PARENT_SCOPE)
endfunction()

# Called once every folder has joined: each recorded library and test links
# only what lies on lower floors (a test also its own folder's library).
function(mo_check_layers)
  get_property(targets GLOBAL PROPERTY MO_LAYERED_TARGETS)
  set(failed FALSE)
  foreach(target IN LISTS targets)
    mo_floor_of_target(${target} floor unit)
    if(floor EQUAL -1)
      message(SEND_ERROR "${target}: its folder is on no floor; add it to MO_FLOORS in cmake/MoLayers.cmake")
      continue()
    endif()
    get_target_property(deps ${target} LINK_LIBRARIES)
    if(NOT deps)
      set(deps "")
    endif()
    foreach(dep IN LISTS deps)
      if(dep MATCHES "^\\$<LINK_ONLY:(.*)>$")
        set(dep "${CMAKE_MATCH_1}")
      endif()
      mo_floor_of_target("${dep}" dep_floor dep_unit)
      if(dep_floor EQUAL -1 OR dep_unit STREQUAL unit)
        continue()
      endif()
      if(dep_floor LESS floor)
        continue()
      endif()
      set(text "${target} (${unit}, floor ${floor}) links ${dep} (${dep_unit}, floor ${dep_floor}), which is not below it")
      if(unit IN_LIST MO_FLOORS_PENDING)
        message(STATUS "floors pending: ${text}")
      else()
        message(SEND_ERROR "${text}")
        set(failed TRUE)
      endif()
    endforeach()
  endforeach()
  if(failed)
    message(SEND_ERROR "Link dependencies point up; the floors are listed in cmake/MoLayers.cmake")
  endif()
  mo_check_tests_only()
endfunction()

# mo_targets_below(DIR OUT): every target defined in the folder and below it.
function(mo_targets_below dir out)
  get_property(found DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    mo_targets_below("${subdir}" more)
    list(APPEND found ${more})
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# A library only tests link (mo_add_library TESTS_ONLY) is linked, directly,
# by no target outside tests/, bench/ and fuzz/: the program and its
# libraries never carry the test driver.
function(mo_check_tests_only)
  mo_targets_below("${PROJECT_SOURCE_DIR}" targets)
  foreach(target IN LISTS targets)
    get_target_property(dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${dir}")
    get_target_property(tests_only ${target} MO_TESTS_ONLY)
    if(rel MATCHES "^(tests|bench|fuzz)(/|$)" OR tests_only)
      continue()
    endif()
    set(deps "")
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(found ${target} ${property})
      if(found)
        list(APPEND deps ${found})
      endif()
    endforeach()
    foreach(dep IN LISTS deps)
      if(dep MATCHES "^\\$<LINK_ONLY:(.*)>$")
        set(dep "${CMAKE_MATCH_1}")
      endif()
      if(NOT TARGET ${dep})
        continue()
      endif()
      get_target_property(dep_tests_only ${dep} MO_TESTS_ONLY)
      if(dep_tests_only)
        message(SEND_ERROR "${target} (${rel}) links ${dep}, which only tests link")
      endif()
    endforeach()
  endforeach()
endfunction()

# mo_write_library_manifest(FILE): one line per product library for the
# symbol check (cmake/MoCheckSymbols.py):
# "floor<TAB>folder<TAB>name<TAB>archive<TAB>batched" (1 when its sources are
# compiled in batches).
# Libraries of test support and the test driver are left out. Called once
# every folder joined.
function(mo_write_library_manifest file)
  get_property(targets GLOBAL PROPERTY MO_LAYERED_TARGETS)
  set(lines "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(dir ${target} SOURCE_DIR)
    get_target_property(tests_only ${target} MO_TESTS_ONLY)
    file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${dir}")
    if(NOT type STREQUAL "STATIC_LIBRARY" OR rel MATCHES "^tests/" OR tests_only)
      continue()
    endif()
    mo_floor_of_target(${target} floor unit)
    string(APPEND lines "${floor}\t${unit}\t${target}\t$<TARGET_FILE:${target}>\t"
                        "$<BOOL:$<TARGET_PROPERTY:${target},UNITY_BUILD>>\n")
  endforeach()
  file(GENERATE OUTPUT "${file}" CONTENT "${lines}")
endfunction()
