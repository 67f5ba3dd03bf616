# Compiler settings shared by every target.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # CI builds a fresh clone in another folder: hash paths relative to the
  # source root so its objects hit the cache filled by local builds.
  # The sloppiness lets ccache cache units built on a precompiled header.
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

# No Qt keyword macros (slots, signals, emit): nothing here uses the meta-object
# compiler, and the macros clash with plain names once units are batched.
add_compile_definitions(QT_NO_KEYWORDS)

# The default build keeps line tables, enough for every backtrace and
# profile, but not the full debug information: a cold build of the program
# and its tests on two cores is a good part faster. Debug builds keep it all.
add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)

# Each function and datum in a section of its own, and only what an
# executable reaches is linked, with only the shared libraries that what is
# kept uses: motool's commands draw off screen and load no Qt.
add_compile_options(-ffunction-sections -fdata-sections)
add_link_options(-Wl,--gc-sections -Wl,--as-needed)

if(MO_SANITIZE)
  add_compile_options(-fsanitize=${MO_SANITIZE} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${MO_SANITIZE})
endif()

# Every test executable links the product libraries with their debug
# information; lld links them several times faster than the default linker.
option(MO_USE_LLD "Link with lld when it is installed" ON)
if(MO_USE_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld MO_HAVE_LLD)
  if(MO_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# Test units spend most of their compile time in the standard library and
# GoogleTest headers.
option(MO_PCH "Precompile the standard library and GoogleTest headers for the tests" ON)
