# Fails when a file of a library includes a header of a source folder that the
# library may not see, so the libraries stay linked in one direction.
#
#   cmake -DLIBRARY=<name> -DROOT=<src> -DFOLDERS=<own|folders> -DSEES=<folders|below>
#         -DKNOWN=<every|source|folder> -DSTAMP=<file> -P checkincludes.cmake
#
# Lists are passed with "|" between the names.
cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" folders "${FOLDERS}")
string(REPLACE "|" ";" sees "${SEES}")
string(REPLACE "|" ";" known "${KNOWN}")
set(allowed ${folders} ${sees})

set(files)
foreach(dir ${folders})
  file(GLOB_RECURSE found ${ROOT}/${dir}/*.cpp ${ROOT}/${dir}/*.h)
  list(APPEND files ${found})
endforeach()

set(faults)
foreach(f ${files})
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z]+/")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([a-z]+)/.*" "\\1" folder "${line}")
    if(folder IN_LIST known AND NOT folder IN_LIST allowed)
      file(RELATIVE_PATH rel ${ROOT} ${f})
      list(APPEND faults "  src/${rel}: ${line}")
    endif()
  endforeach()
endforeach()

if(faults)
  string(REPLACE ";" "\n" text "${faults}")
  message(FATAL_ERROR
    "${LIBRARY} includes headers of a library built on top of it (it sees ${folders} and "
    "${sees}):\n${text}")
endif()
file(WRITE ${STAMP} "")
