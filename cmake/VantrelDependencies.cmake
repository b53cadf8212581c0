# Third-party libraries, all from Debian packages installed by scripts/setup.
find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
if(VANTREL_SHARED_LIBRARY)
  # libvantrel.so carries SQLite: an app cannot count on the system's.
  find_library(VANTREL_SQLITE3_STATIC NAMES libsqlite3.a REQUIRED)
  set(SQLite3_LIBRARY ${VANTREL_SQLITE3_STATIC})
endif()
find_package(SQLite3 REQUIRED)
find_package(PkgConfig REQUIRED)
# Ogg Vorbis clips are decoded by stb_vorbis, compiled into the kit from its header.
find_path(STB_INCLUDE_DIR stb/stb_vorbis.h REQUIRED)
# The desktop's sound device is reached through SDL2; the Android library plays through
# AudioTrack instead and links no SDL.
if(VANTREL_SHARED_LIBRARY OR ANDROID)
  set(vantrel_sdl2_default OFF)
else()
  set(vantrel_sdl2_default ON)
endif()
option(VANTREL_WITH_SDL2 "Play on the desktop's sound device through SDL2" ${vantrel_sdl2_default})
if(VANTREL_WITH_SDL2)
  find_package(SDL2 REQUIRED)
endif()

# Under libc++ the Debian-built C++ libraries (gtest, benchmark) cannot be linked, so the
# test framework is built from the sources Debian ships beside it.
if(VANTREL_BUILD_TESTS)
  if(VANTREL_LIBCXX)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/_googletest" EXCLUDE_FROM_ALL)
    # googletest's own build defines the GTest:: aliases.
  else()
    find_package(GTest REQUIRED)
  endif()
endif()

if(VANTREL_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()
