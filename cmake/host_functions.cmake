# The host function names of host/host_functions.txt, for the C++ lookup
# table and for the export lists of the modules that play the host.
#
# Sets TARVOLIN_HOST_FUNCTION_NAMES (each distinct name once, in lookup
# order), writes ${CMAKE_BINARY_DIR}/generated/host/host_lookup_list.h and
# defines tarvolin_host_exports_def().

set(TARVOLIN_HOST_FUNCTION_LIST ${CMAKE_SOURCE_DIR}/host/host_functions.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TARVOLIN_HOST_FUNCTION_LIST})
file(STRINGS ${TARVOLIN_HOST_FUNCTION_LIST} host_function_lines)
set(TARVOLIN_HOST_FUNCTION_NAMES "")
set(host_lookup_entries "")
foreach(line IN LISTS host_function_lines)
  string(STRIP "${line}" line)
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  separate_arguments(fields UNIX_COMMAND "${line}")
  list(GET fields 0 name)
  list(LENGTH fields field_count)
  if(name IN_LIST TARVOLIN_HOST_FUNCTION_NAMES)
    string(APPEND host_lookup_entries " \\\n  REPEAT(${name})")
  else()
    list(APPEND TARVOLIN_HOST_FUNCTION_NAMES ${name})
    set(type UntypedHostFunction)
    if(field_count GREATER 1)
      list(GET fields 1 type)
    endif()
    string(APPEND host_lookup_entries " \\\n  SLOT(${name}, ${type})")
  endif()
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/host/host_lookup_list.h CONTENT
"#pragma once

// Generated from host/host_functions.txt by cmake/host_functions.cmake.
//
// The names looked up when the host initialises the plug-in, in lookup order.
// SLOT(name, type) is the first lookup of a name and gives it a slot;
// REPEAT(name) looks a name up again into the slot it already has.
#define TARVOLIN_HOST_LOOKUP_LIST(SLOT, REPEAT)${host_lookup_entries}
")

# tarvolin_host_exports_def(<file> [LACKING <name>]): writes a module
# definition file that exports every host function name, or every one but
# <name> (for the builds that a plug-in must refuse), by plain name: the
# stdcall definitions (_Name@N) are matched by --enable-stdcall-fixup.
function(tarvolin_host_exports_def file)
  cmake_parse_arguments(ARG "" "LACKING" "" ${ARGN})
  set(names ${TARVOLIN_HOST_FUNCTION_NAMES})
  if(ARG_LACKING)
    if(NOT ARG_LACKING IN_LIST names)
      message(FATAL_ERROR "${file} is to lack ${ARG_LACKING}, which is not a host function name")
    endif()
    list(REMOVE_ITEM names ${ARG_LACKING})
  endif()
  list(JOIN names "\n  " exports)
  file(CONFIGURE OUTPUT ${file} CONTENT "EXPORTS\n  ${exports}\n")
endfunction()
