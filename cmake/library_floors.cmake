# The libraries' headers kept to their floors by the compiler. A target that may not see a
# library compiles against a folder of stand-ins for every header of that library, searched
# before the system's folders: each stand-in stops the compile with #error, naming the library
# and the folders that may include it, and the compiler names the file that included it. The
# stand-ins are reached through <build>/floors/refused/<floor>/<library>/, so the path in the
# message names the floor too.
#
#   tw_library_floor(<target> <floor> [ALLOW <library>...])
#
# refuses every library below but the ones allowed. Used by CMakeLists.txt for each floor and
# by tests/tools/test_library_floors.sh for a probe project of its own.

set(TW_REFUSED_HEADERS ${CMAKE_BINARY_DIR}/refused_headers)
set(TW_REFUSED_FLOORS ${CMAKE_BINARY_DIR}/floors/refused)
set(TW_LIBRARIES)

# tw_library(<library> <who may include it> PROBE <a header> ENTRIES <files or folders>
#            [BARE <folders whose headers are also named without the folder>])
# Entries are relative to the folder that holds PROBE (the system's include folder); BARE
# folders are the ones pkg-config puts on the include path itself (-I/usr/include/SDL2).
function(tw_library library owners)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "PROBE" "ENTRIES;BARE")
  find_path(TW_HEADER_ROOT_${library} NAMES ${arg_PROBE})
  set(root ${TW_HEADER_ROOT_${library}})
  set(stubs ${TW_REFUSED_HEADERS}/${library})
  file(REMOVE_RECURSE ${stubs})
  if(NOT root)
    # Not installed: nothing can include it, so nothing to refuse.
    file(MAKE_DIRECTORY ${stubs})
  else()
    set(names)
    foreach(entry ${arg_ENTRIES})
      if(IS_DIRECTORY ${root}/${entry})
        file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE ${root} ${root}/${entry}/*)
        list(APPEND names ${found})
      elseif(EXISTS ${root}/${entry})
        list(APPEND names ${entry})
      endif()
    endforeach()
    foreach(folder ${arg_BARE})
      file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE ${root}/${folder} ${root}/${folder}/*)
      list(APPEND names ${found})
    endforeach()
    foreach(name ${names})
      file(WRITE ${stubs}/${name}
           "#error \"<${name}> is ${library}'s, refused to the floor in this path: only ${owners} may include ${library}'s headers (docs/ARCHITECTURE.md)\"\n")
    endforeach()
  endif()
  set(TW_LIBRARIES ${TW_LIBRARIES} ${library} PARENT_SCOPE)
endfunction()

tw_library(SDL "src/platform/backend/sdl" PROBE SDL2/SDL.h ENTRIES SDL2 BARE SDL2)
tw_library(X11 "src/platform/backend/sdl" PROBE X11/Xlib.h ENTRIES X11)
tw_library(FreeType "src/platform/backend/fonts" PROBE freetype2/ft2build.h ENTRIES freetype2 BARE freetype2)
tw_library(fontconfig "src/platform/backend/fonts" PROBE fontconfig/fontconfig.h ENTRIES fontconfig)
tw_library(FluidSynth "src/platform/backend/fluidsynth" PROBE fluidsynth.h ENTRIES fluidsynth.h fluidsynth)
tw_library(ALSA "src/platform/backend/alsa (and sdl, to quiet it)" PROBE alsa/asoundlib.h ENTRIES alsa sys/asoundlib.h)
tw_library(PulseAudio "src/platform/backend/pulse" PROBE pulse/pulseaudio.h ENTRIES pulse)
tw_library(cairo "src/platform/backend/cairo and tools/page" PROBE cairo/cairo.h ENTRIES cairo BARE cairo)
tw_library(CUPS "src/platform/backend/cups" PROBE cups/cups.h ENTRIES cups)
tw_library(gdk-pixbuf "tools/page" PROBE gdk-pixbuf-2.0/gdk-pixbuf/gdk-pixbuf.h ENTRIES gdk-pixbuf-2.0 BARE gdk-pixbuf-2.0)
tw_library(librsvg "tools/page" PROBE librsvg-2.0/librsvg/rsvg.h ENTRIES librsvg-2.0 BARE librsvg-2.0)

function(tw_library_floor target floor)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "ALLOW")
  foreach(library ${arg_ALLOW})
    if(NOT library IN_LIST TW_LIBRARIES)
      message(FATAL_ERROR "tw_library_floor(${target}): no library named ${library} (one of: ${TW_LIBRARIES})")
    endif()
  endforeach()
  set(refused)
  foreach(library ${TW_LIBRARIES})
    if(NOT library IN_LIST arg_ALLOW)
      set(view ${TW_REFUSED_FLOORS}/${floor}/${library})
      if(NOT EXISTS ${view})
        file(MAKE_DIRECTORY ${TW_REFUSED_FLOORS}/${floor})
        file(CREATE_LINK ${TW_REFUSED_HEADERS}/${library} ${view} SYMBOLIC)
      endif()
      list(APPEND refused ${view})
    endif()
  endforeach()
  # -I, before everything: searched ahead of the system's folders and of the libraries'
  # own (-isystem) folders.
  target_include_directories(${target} BEFORE PRIVATE ${refused})
endfunction()
