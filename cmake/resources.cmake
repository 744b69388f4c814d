# Reads resources/resources.list (lines "TYPE NAME FILE [LANGUAGE]", '#' comments; NAME is a
# name or a number; a line without a language belongs to the English, neutral set) and
# generates one source file that embeds every listed file with .incbin and a table the
# resource functions search. Nothing is generated when the list is missing.
set(TW_RESOURCE_LIST ${CMAKE_SOURCE_DIR}/resources/resources.list)
set(TW_RESOURCE_SOURCES "")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TW_RESOURCE_LIST})
set(out ${CMAKE_BINARY_DIR}/generated/resource_table.cpp)
set(asm "")
set(table "")
set(deps "")
set(index 0)
if(EXISTS ${TW_RESOURCE_LIST})
  file(STRINGS ${TW_RESOURCE_LIST} lines)
  foreach(line ${lines})
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    string(REGEX MATCH "^([A-Za-z_]+)[ \t]+([^ \t]+)[ \t]+([^ \t]+)([ \t]+([a-z][a-z][a-z]?(_[A-Z][A-Z])?))?$" ok "${line}")
    if(NOT ok)
      message(FATAL_ERROR "resources.list: cannot read line: ${line}")
    endif()
    set(type ${CMAKE_MATCH_1})
    set(name ${CMAKE_MATCH_2})
    set(file ${CMAKE_SOURCE_DIR}/resources/${CMAKE_MATCH_3})
    set(language "nullptr")
    if(CMAKE_MATCH_5)
      set(language "\"${CMAKE_MATCH_5}\"")
    endif()
    if(NOT EXISTS ${file})
      message(FATAL_ERROR "resources.list names a missing file: ${file}")
    endif()
    list(APPEND deps ${file})
    string(APPEND asm "    \".balign 16\\n tw_res_${index}: .incbin \\\"${file}\\\"\\n tw_res_${index}_end:\\n\"\n")
    string(APPEND table "    {\"${type}\", \"${name}\", tw_res_${index}, tw_res_${index}_end, ${language}},\n")
    math(EXPR index "${index} + 1")
  endforeach()
endif()
set(decls "")
math(EXPR last "${index} - 1")
if(index GREATER 0)
  foreach(i RANGE ${last})
    string(APPEND decls "extern \"C\" const unsigned char tw_res_${i}[];\nextern \"C\" const unsigned char tw_res_${i}_end[];\n")
  endforeach()
endif()
file(CONFIGURE OUTPUT ${out}.in CONTENT [=[
// Generated from resources/resources.list by cmake/resources.cmake. Do not edit.
#include "platform/kernel/resource_table.h"
__asm__(".section .rodata\n"
@asm@    ".text\n");
@decls@
namespace platform {
const EmbeddedResource kEmbeddedResources[] = {
@table@    {nullptr, nullptr, nullptr, nullptr}};
}  // namespace platform
]=] @ONLY)
# Rebuild whenever a listed file changes: the generated source depends on all of them.
configure_file(${out}.in ${out} COPYONLY)
set_source_files_properties(${out} PROPERTIES OBJECT_DEPENDS "${deps}")
set(TW_RESOURCE_SOURCES ${out})
