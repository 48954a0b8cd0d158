# Unity batches by size rather than by count. The sources are taken in order and a batch
# closes before it would pass `budget` bytes of source, so that no batch of heavy files (the
# database layer, the grid and report sheet widgets) outlasts the others and ends a parallel
# build late; a file larger than the budget is a batch of its own. Files of one batch must
# keep their file-local helpers apart (anonymous namespaces carry a file prefix).
function(qx_unity_groups prefix budget)
  set(group 0)
  set(size 0)
  foreach(src ${ARGN})
    if(NOT src MATCHES "\\.(cpp|cxx|cc)$")
      continue()
    endif()
    file(SIZE ${src} bytes)
    math(EXPR after "${size} + ${bytes}")
    if(size GREATER 0 AND after GREATER budget)
      math(EXPR group "${group} + 1")
      set(size 0)
    endif()
    set_source_files_properties(${src} PROPERTIES UNITY_GROUP ${prefix}_${group})
    math(EXPR size "${size} + ${bytes}")
  endforeach()
endfunction()
