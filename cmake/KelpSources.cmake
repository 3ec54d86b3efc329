# kelp_folder_sources(<target> [RECURSE])
#
# Gives <target> every .cpp and .h of the current folder (with RECURSE, of its subfolders
# too). Globbing rather than listing: several people add files to these folders at the same
# time, and a list per folder turns every such pair of merges into a conflict, or into a
# file that silently stays out of the build when one side forgets the list. CONFIGURE_DEPENDS
# makes every build look for added and removed files and configure again when they change.
#
# That alone is not enough for AUTOMOC with Ninja: moc runs again only when a file named in
# its depfile changes, which are the files it scanned last time and the folder's
# CMakeLists.txt. A header that a merge adds is none of them, so moc never looks at it and
# the build stops at the link with missing vtable, staticMetaObject and signal symbols; a
# header added without Q_OBJECT and given one later fails the same way. (The
# AUTOGEN_TARGET_DEPENDS property does not help: CMake 3.25 makes it an order-only input.)
# So each target also scans a generated header that names its files. It is written only
# when the glob finds a different set of files, and then its new time makes moc look at the
# whole target again; unchanged headers keep their moc output, so this costs little.
function(kelp_folder_sources target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "RECURSE" "" "")
  set(_glob GLOB)
  if(arg_RECURSE)
    set(_glob GLOB_RECURSE)
  endif()
  file(${_glob} _files CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  list(SORT _files)

  set(_names "")
  foreach(_file IN LISTS _files)
    file(RELATIVE_PATH _name "${PROJECT_SOURCE_DIR}/src" "${_file}")
    string(APPEND _names "// ${_name}\n")
  endforeach()
  set(_list "${CMAKE_CURRENT_BINARY_DIR}/${target}_files.h")
  # file(CONFIGURE) leaves the file and its time alone when the text is the same.
  file(CONFIGURE OUTPUT "${_list}" @ONLY CONTENT
    "// Written by kelp_folder_sources (cmake/KelpSources.cmake): the files the folder glob\n// found for ${target}. AUTOMOC scans this header, so a change here makes it look again.\n${_names}")
  target_sources(${target} PRIVATE ${_files} "${_list}")
endfunction()
