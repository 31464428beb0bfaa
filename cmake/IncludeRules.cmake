# Checks the include rules of the layers and of the user interface's rooms by
# reading the sources (run as a test: cmake -DSOURCE_DIR=<tree> -P
# IncludeRules.cmake). The build already compiles each layer and room against
# only the headers it may use (LayerRules.cmake); this states the rules on
# their own and also catches what the include folders cannot see:
# - no lower layer includes a header of a layer above it or beside it that it
#   may not use, nor one of the user interface (a header of the same name in
#   the layer itself would otherwise hide such an include from the build);
# - a quoted include names a header by its file name only, never by a path
#   (a path would reach past the room's include folders);
# - no file of a shared room includes a header of a window kind, except the
#   main window's kind registry;
# - no window kind includes a header of another kind.
cmake_minimum_required(VERSION 3.16)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "IncludeRules.cmake: SOURCE_DIR not set")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/LayerRules.cmake)
set(kinds ${HVMEVA_KIND_UI_ROOMS})
set(shared_rooms ${HVMEVA_SHARED_UI_ROOMS})
list(REMOVE_ITEM shared_rooms base)
set(registry ${HVMEVA_KIND_REGISTRY})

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

# Headers of the lower layers and of the user interface, by file name.
foreach(layer ${HVMEVA_LOWER_LAYERS})
  file(GLOB headers RELATIVE ${SOURCE_DIR}/${layer}/HeaderFiles ${SOURCE_DIR}/${layer}/HeaderFiles/*.h)
  set(headers_of_layer_${layer} ${headers})
endforeach()
file(GLOB_RECURSE ui_header_paths ${SOURCE_DIR}/UILayer/*.h)
set(ui_headers)
foreach(path ${ui_header_paths})
  get_filename_component(name ${path} NAME)
  list(APPEND ui_headers ${name})
endforeach()

function(check_lower_layer layer)
  set(allowed ${layer} ${HVMEVA_LAYER_USES_${layer}})
  set(single_headers)
  foreach(header ${HVMEVA_LAYER_SINGLE_HEADERS_${layer}})
    get_filename_component(name ${header} NAME)
    list(APPEND single_headers ${name})
  endforeach()
  file(GLOB files ${SOURCE_DIR}/${layer}/HeaderFiles/* ${SOURCE_DIR}/${layer}/SourceFiles/*)
  foreach(file ${files})
    file(RELATIVE_PATH relative ${SOURCE_DIR} ${file})
    quoted_includes(${file} names)
    foreach(name ${names})
      if(name MATCHES "/")
        list(APPEND problems "${relative}: includes \"${name}\" by a path")
        continue()
      endif()
      if(name IN_LIST headers_of_layer_${layer} OR name IN_LIST single_headers)
        continue()
      endif()
      foreach(other ${HVMEVA_LOWER_LAYERS})
        if(NOT other IN_LIST allowed AND name IN_LIST headers_of_layer_${other})
          list(APPEND problems "${relative}: includes ${name} of ${other}, which ${layer} may not use")
        endif()
      endforeach()
      if(name IN_LIST ui_headers)
        list(APPEND problems "${relative}: includes ${name} of the user interface")
      endif()
    endforeach()
  endforeach()
  set(problems ${problems} PARENT_SCOPE)
endfunction()

foreach(layer ${HVMEVA_LOWER_LAYERS})
  check_lower_layer(${layer})
endforeach()

check_room(UILayer "")
foreach(room ${shared_rooms})
  check_room(UILayer/${room} "")
endforeach()
foreach(kind ${kinds})
  check_room(UILayer/${kind} ${kind})
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "Include rules broken:\n  ${text}")
endif()
message(STATUS "Include rules of the layers and rooms kept")
