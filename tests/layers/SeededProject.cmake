# mo_write_seeded_project(DIR FOLDER...): the CMakeLists.txt of a scratch
# project on the real tree's floors whose libraries are the given folders,
# checked as the real tree is (links, and the symbol check's list).
function(mo_write_seeded_project dir)
  set(text "cmake_minimum_required(VERSION 3.25)\nproject(seeded LANGUAGES CXX)\n")
  string(APPEND text "include(${SOURCE_DIR}/cmake/MoLayers.cmake)\ninclude(${SOURCE_DIR}/cmake/MoTargets.cmake)\n")
  foreach(folder IN LISTS ARGN)
    string(APPEND text "add_subdirectory(${folder})\n")
  endforeach()
  string(APPEND text "mo_check_layers()\nmo_write_library_manifest(\${CMAKE_BINARY_DIR}/mo_libraries.txt)\n")
  file(WRITE "${dir}/CMakeLists.txt" "${text}")
endfunction()
