# The house's facts files (src/pictures/Deck.facts, src/fonts/FontRows.facts): data that the build
# and the programs both need, written once. One format: a fact a line, "name = value", with blank
# lines and lines starting with # left out; a value may be a row of fields separated by "|",
# some of them lists separated by ",". No value holds a double quote or a backslash, so that
# every value can be written into C++ as it is.
#
include_guard(GLOBAL)

# wq_read_facts(FILE PREFIX): sets PREFIX_NAMES (the names in the file's order) and
# PREFIX_<name> for each fact in the caller's scope, with blanks in the name as underscores; a
# line that is not a fact stops the configuration, naming the file and the line. The file is a
# configure dependency.
function(wq_read_facts file prefix)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(STRINGS ${file} lines ENCODING UTF-8)
  set(names)
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    # The name and value last: a match that fails clears CMAKE_MATCH_<n>.
    if(line MATCHES "[\"\\\\;]" OR NOT line MATCHES "^([^=]*[^ =])[ ]*=[ ]*(.*)$")
      message(FATAL_ERROR "${file}: not a plain \"name = value\" line: ${line}")
    endif()
    string(REPLACE " " "_" name "${CMAKE_MATCH_1}")
    list(APPEND names ${name})
    set(${prefix}_${name} "${CMAKE_MATCH_2}" PARENT_SCOPE)
  endforeach()
  if(NOT names)
    message(FATAL_ERROR "${file}: no facts")
  endif()
  set(${prefix}_NAMES ${names} PARENT_SCOPE)
endfunction()

# wq_fact_fields(VALUE COUNT OUT WHAT): splits a "|" row into COUNT stripped fields in OUT, or stops
# the configuration, naming WHAT.
function(wq_fact_fields value count out what)
  string(REPLACE "|" ";" fields "${value}")
  list(TRANSFORM fields STRIP)
  list(LENGTH fields found)
  if(NOT found EQUAL count)
    message(FATAL_ERROR "${what}: ${count} fields separated by | expected, ${found} found: ${value}")
  endif()
  set(${out} ${fields} PARENT_SCOPE)
endfunction()
