# Checks the include rules of the user interface's rooms by reading the
# sources (run as a test: cmake -DSOURCE_DIR=<tree> -P IncludeRules.cmake).
# The build already compiles each room against only the headers it may use;
# this states the rules on their own and also catches what the include
# folders cannot see:
# - a quoted include names a header by its file name only, never by a path
#   (a path would reach past the room's include folders);
# - no file of a shared room includes a header of a window kind, except the
#   main window's kind registry;
# - no window kind includes a header of another kind.
cmake_minimum_required(VERSION 3.16)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "IncludeRules.cmake: SOURCE_DIR not set")
endif()

set(kinds trace numerical timeslot statistics)
set(shared_rooms controls reports recording windows dialogs mainframe)
set(registry "UILayer/mainframe/SourceFiles/MeasWindowKindRegistry.cpp")

foreach(kind ${kinds})
  file(GLOB headers RELATIVE ${SOURCE_DIR}/UILayer/${kind}/HeaderFiles ${SOURCE_DIR}/UILayer/${kind}/HeaderFiles/*.h)
  set(headers_of_${kind} ${headers})
endforeach()

set(problems)

# The quoted includes of one file, as a list.
function(quoted_includes file out_var)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  set(names)
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" name "${line}")
    list(APPEND names ${name})
  endforeach()
  set(${out_var} ${names} PARENT_SCOPE)
endfunction()

function(check_room room_folder own_kind)
  file(GLOB files ${SOURCE_DIR}/${room_folder}/HeaderFiles/* ${SOURCE_DIR}/${room_folder}/SourceFiles/*)
  foreach(file ${files})
    file(RELATIVE_PATH relative ${SOURCE_DIR} ${file})
    quoted_includes(${file} names)
    foreach(name ${names})
      if(name MATCHES "/")
        list(APPEND problems "${relative}: includes \"${name}\" by a path")
        continue()
      endif()
      if(relative STREQUAL registry)
        continue()
      endif()
      foreach(kind ${kinds})
        if(NOT kind STREQUAL own_kind AND name IN_LIST headers_of_${kind})
          list(APPEND problems "${relative}: includes ${name} of the ${kind} windows")
        endif()
      endforeach()
    endforeach()
  endforeach()
  set(problems ${problems} PARENT_SCOPE)
endfunction()

check_room(UILayer "")
foreach(room ${shared_rooms})
  check_room(UILayer/${room} "")
endforeach()
foreach(kind ${kinds})
  check_room(UILayer/${kind} ${kind})
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "Include rules of the user interface broken:\n  ${text}")
endif()
message(STATUS "Include rules of the user interface kept")
