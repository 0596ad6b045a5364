# The game's folders stand in layers, each built on the ones below it:
#   saves < race < opponents < powers < progression < story < shell
# (the engine, platform/, is below them all; content/ and app/ sit on top and may use any).
# A folder includes its own headers and those of the folders below it, never one above: where a
# lower layer must tell a higher one something, it announces it (a Signal) and the higher one
# listens. This script fails, naming the file and the include, on any include that goes up.
#   cmake -DROOT=<repository> -P cmake/CheckLayers.cmake
set(layers saves race opponents powers progression story shell)
set(bad "")
list(LENGTH layers count)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  list(GET layers ${i} folder)
  if(NOT IS_DIRECTORY "${ROOT}/${folder}")
    continue()
  endif()
  file(GLOB_RECURSE sources "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(source ${sources})
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[a-z_]+/")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([a-z_]+)/.*" "\\1" target "${line}")
      list(FIND layers "${target}" j)
      if(j GREATER i)
        file(RELATIVE_PATH rel "${ROOT}" "${source}")
        string(APPEND bad "  ${rel}: ${line} (${target}/ is above ${folder}/)\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "A game folder includes one above it:\n${bad}")
endif()
message(STATUS "The game folders include only their own layer and those below it.")
