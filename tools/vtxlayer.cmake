# vtxlayer(FOLDER BELOW...): the shell folder FOLDER as the static library
# vtxFOLDER, linked against the shell folders it names (those below it) and
# the platform libraries.  Its sources include headers as "folder/file.h";
# the include path of a library holds only its own folder, and linking a
# library brings its folder's path along, so a folder sees exactly itself and
# the folders it names (and theirs): an include of a folder above fails to
# compile.  A folder named but not yet written is skipped.  main.cpp is never
# part of a library: the folder's CMakeLists.txt builds the program from it.
function(vtxlayer folder)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
  # The folder's own include root: a directory holding only a link named
  # after the folder, so "gui/draw.h" resolves and "windows/..." does not.
  set(root ${CMAKE_BINARY_DIR}/layers/${folder})
  # Made afresh at every configure, so a moved source tree is followed.
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  set(below)
  foreach(b ${ARGN})
    if(EXISTS ${CMAKE_SOURCE_DIR}/${b}/CMakeLists.txt)
      list(APPEND below vtx${b})
    endif()
  endforeach()
  if(sources)
    add_library(vtx${folder} STATIC ${sources})
    target_include_directories(vtx${folder} PUBLIC ${root})
    target_link_libraries(vtx${folder} PUBLIC ${below} bgi dos pc)
  else()
    add_library(vtx${folder} INTERFACE)
    target_include_directories(vtx${folder} INTERFACE ${root})
    target_link_libraries(vtx${folder} INTERFACE ${below} bgi dos pc)
  endif()
endfunction()
