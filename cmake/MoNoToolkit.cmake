# Libraries that stand without the window system: the model and its
# documents serve tools and tests that run without a display. What they
# put on a link line, directly or through the libraries they link, holds
# no library of Qt, GL, X or CGAL (CGAL's headers alone are fine);
# mo_check_no_toolkit fails the configuration, naming the chain, when it
# does.
set(MO_NO_TOOLKIT mo_model mo_serialization)
# Library files and names, with CGAL's number types; and the imported
# targets, out of sight where they were not found, that always stand for
# a library.
set(MO_TOOLKIT_FILES "(^|/|^-l)(lib)?(Qt[0-9]|GL|EGL|OpenGL|GLX|GLEW|X11|xcb|CGAL|gmp|mpfr)[^/]*$")
set(MO_TOOLKIT_TARGETS "^(Qt[0-9]*|OpenGL|GLEW|X11)::")

# The links of a target (LINK_LIBRARIES, its own; INTERFACE_LINK_LIBRARIES,
# what its users link with it) without generator expressions other than
# $<LINK_ONLY:...>, and for an imported one the library files it stands for.
function(mo_links_of target out)
  set(found "")
  foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(deps ${target} ${property})
    if(NOT deps)
      continue()
    endif()
    foreach(dep IN LISTS deps)
      if(dep MATCHES "^\\$<LINK_ONLY:(.*)>$")
        set(dep "${CMAKE_MATCH_1}")
      endif()
      if(NOT dep MATCHES "^\\$<")
        list(APPEND found "${dep}")
      endif()
    endforeach()
  endforeach()
  get_target_property(imported ${target} IMPORTED)
  get_target_property(type ${target} TYPE)
  if(imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(configs ${target} IMPORTED_CONFIGURATIONS)
    set(suffixes "")
    if(configs)
      foreach(config IN LISTS configs)
        list(APPEND suffixes "_${config}")
      endforeach()
    endif()
    foreach(suffix "" ${suffixes})
      foreach(property IMPORTED_LOCATION IMPORTED_LIBNAME)
        get_target_property(file ${target} ${property}${suffix})
        if(file)
          list(APPEND found "${file}")
        endif()
      endforeach()
    endforeach()
  endif()
  list(REMOVE_DUPLICATES found)
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

function(mo_check_no_toolkit)
  foreach(root IN LISTS MO_NO_TOOLKIT)
    # Breadth first, each target once, with the chain that reached it.
    set(queue ${root})
    set(seen ${root})
    set(chain_${root} ${root})
    while(queue)
      list(POP_FRONT queue target)
      mo_links_of(${target} links)
      foreach(link IN LISTS links)
        if(TARGET "${link}")
          if(NOT link IN_LIST seen)
            list(APPEND seen ${link})
            list(APPEND queue ${link})
            set(chain_${link} ${chain_${target}} ${link})
          endif()
        elseif(link MATCHES "::" AND link MATCHES "${MO_TOOLKIT_TARGETS}" OR
               NOT link MATCHES "::" AND link MATCHES "${MO_TOOLKIT_FILES}")
          string(REPLACE ";" " -> " text "${chain_${target}};${link}")
          message(SEND_ERROR "${root} links the window system's libraries: ${text} (cmake/MoNoToolkit.cmake)")
        endif()
      endforeach()
    endwhile()
  endforeach()
endfunction()
