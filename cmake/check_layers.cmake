# Run as `cmake -DROOT=<source dir> -DSTAMP=<file> -P check_layers.cmake`: fails when a
# file of a headless layer (sim/, data/, net/) includes SDL. Include roots keep the layers
# from seeing each other's headers, but SDL may sit in a system folder every target sees.
foreach(layer sim data net)
  file(GLOB_RECURSE files "${ROOT}/${layer}/*.h" "${ROOT}/${layer}/*.cpp")
  foreach(f IN LISTS files)
    file(STRINGS "${f}" hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]SDL")
    if(hits)
      file(RELATIVE_PATH rel "${ROOT}" "${f}")
      message(FATAL_ERROR "${rel}: ${layer}/ is headless and must not include SDL: ${hits}")
    endif()
  endforeach()
endforeach()
file(TOUCH "${STAMP}")
