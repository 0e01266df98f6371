# Removes from the resource folder every file that no source makes any more (a renamed or
# deleted source must not leave its old output behind, where it would hide a missing resource).
# cmake -DRES=<build/res> -DMANIFEST=<file listing the outputs, one per line> -P prune.cmake
file(STRINGS "${MANIFEST}" keep)
file(GLOB_RECURSE present LIST_DIRECTORIES false RELATIVE "${RES}" "${RES}/studio/*" "${RES}/android/*")
foreach(f IN LISTS present)
  list(FIND keep "${f}" at)
  if(at EQUAL -1)
    message(STATUS "resources: removing ${f}, which no source makes any more")
    file(REMOVE "${RES}/${f}")
  endif()
endforeach()
