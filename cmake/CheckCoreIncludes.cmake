# cmake -DCORE_DIR=<folder> -P CheckCoreIncludes.cmake
#
# Fails, naming each file and include, when a file under CORE_DIR (src/core) includes
# against the direction of its layers. Run by CTest, so a backward include shows up as one
# failed test instead of, months later, a knot of headers that cannot be split.
#
# A folder may include its own headers and those of any folder to its right in `chain`,
# never to its left. The RTF engine knows no container, so rtf/ also keeps away from model/.
# Project headers are spelled from src/ ("core/kpa/kpareader.h"); anything else in quotes
# (a relative path, gui/, tool/) would hide a crossing from this check and from review.
cmake_minimum_required(VERSION 3.25)

set(chain print export commands session editor page kpa rtf model settings system)
set(forbidden_rtf model)
list(JOIN chain " -> " direction)
list(JOIN chain ", " folders)

if(NOT IS_DIRECTORY "${CORE_DIR}")
  message(FATAL_ERROR "CORE_DIR is not a folder: '${CORE_DIR}'")
endif()
file(GLOB_RECURSE files RELATIVE "${CORE_DIR}" "${CORE_DIR}/*.cpp" "${CORE_DIR}/*.h")
list(SORT files)

set(faults "")
set(count 0)
foreach(file IN LISTS files)
  string(REGEX MATCH "^[^/]+/" from "${file}")
  string(REPLACE "/" "" from "${from}")
  list(FIND chain "${from}" from_rank)
  if(from_rank EQUAL -1)
    string(APPEND faults "  ${file}: not inside one of the folders ${folders}\n")
    math(EXPR count "${count} + 1")
    continue()
  endif()

  file(STRINGS "${CORE_DIR}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
    set(fault "")
    if(header MATCHES "^core/([^/]+)/")
      set(to "${CMAKE_MATCH_1}")
      list(FIND chain "${to}" to_rank)
      if(to_rank EQUAL -1)
        set(fault "no such layer folder")
      elseif(to_rank LESS from_rank)
        set(fault "${from}/ may not include ${to}/")
      elseif(DEFINED forbidden_${from} AND to IN_LIST forbidden_${from})
        set(fault "${from}/ may not include ${to}/")
      endif()
    elseif(NOT header MATCHES "(^moc_.*\\.cpp|\\.moc)$")
      set(fault "core includes only core headers, spelled from src/")
    endif()
    if(NOT fault STREQUAL "")
      string(APPEND faults "  ${file}: #include \"${header}\": ${fault}\n")
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
endforeach()

if(count GREATER 0)
  message(FATAL_ERROR
    "${count} include(s) against the direction ${direction} "
    "(rtf/ never includes model/):\n${faults}")
endif()
list(LENGTH files n)
message(STATUS "${n} files under ${CORE_DIR} include in the direction of the layers")
