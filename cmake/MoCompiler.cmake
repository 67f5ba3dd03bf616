# Compiler settings shared by every target.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # CI builds a fresh clone in another folder: hash paths relative to the
  # source root so its objects hit the cache filled by local builds.
  set(_launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
      CCACHE_NOHASHDIR=1 CCACHE_SLOPPINESS=pch_defines,time_macros ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_launcher})
endif()

add_compile_options(
  -Wall -Wextra -Wno-unused-parameter
  # GCC 12 reports false positives inside std::basic_string moves.
  $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>
  # Results are compared bit for bit: no contraction into FMA, no fast-math.
  -ffp-contract=off -fno-fast-math)

if(MO_SANITIZE)
  add_compile_options(-fsanitize=${MO_SANITIZE} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${MO_SANITIZE})
endif()
