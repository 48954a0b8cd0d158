# Moc follows a header's includes to list them as dependencies. Given Qt's include folders it
# read the whole of QtWidgets for each of our headers with Qt objects: about a second each,
# 80 s of CPU in a clean build on up to all cores. Handed the project's folders only it takes
# milliseconds and writes the same code: the Qt headers are found by the compiler, which
# compiles moc's output, and their changes come with a new Qt, whose moc version check fails
# loudly. (The one difference is an include Qt's text document header asks moc to add, which
# that header already has.) Set on each target that runs moc: qx_local_moc(<target>).
get_target_property(QX_MOC_REAL Qt6::moc LOCATION)
set(QX_MOC_WRAPPER ${CMAKE_BINARY_DIR}/moc-local.sh)
configure_file(${CMAKE_CURRENT_LIST_DIR}/moc-local.sh.in ${QX_MOC_WRAPPER} @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
  WORLD_EXECUTE)

function(qx_local_moc target)
  set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${QX_MOC_WRAPPER})
endfunction()
