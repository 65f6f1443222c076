# Writes OUTPUT, a header defining NAME as the SHA-256 of the files in SOURCES (a ;-list): the
# version of what those files make, so a cache of it is used only by the code that wrote it.
#   cmake -DNAME=... -DOUTPUT=... -DSOURCES=a|b -P HashSources.cmake
set(text "")
string(REPLACE "|" ";" sources "${SOURCES}")
foreach(source IN LISTS sources)
  file(READ "${source}" content)
  string(APPEND text "${content}")
endforeach()
string(SHA256 hash "${text}")
set(header "// Made by cmake/HashSources.cmake from the files that make this content.\n#pragma once\n#define ${NAME} \"${hash}\"\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT "${old}" STREQUAL "${header}")
  file(WRITE "${OUTPUT}" "${header}")
endif()
