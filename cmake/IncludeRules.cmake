# Checks the include rules of the layers and of the user interface's rooms by
# reading the sources (run as a test: cmake -DSOURCE_DIR=<tree> -P
# IncludeRules.cmake). The build already compiles each layer and room against
# only the headers it may use (LayerRules.cmake); this states the rules on
# their own and also catches what the include folders cannot see: a header
# that only an upper layer or room includes is compiled with that one's
# folders, and a header of the same name in the layer itself would hide an
# include from the build. Every file, header or source, of every layer and
# room and of the program's entry (App) is read, and both include forms
# ("..." and <...>) count:
# - an include names a program header by its file name only, never by a path
#   (a path would reach past the include folders);
# - a lower layer includes headers of itself and of the layers it may use
#   (HVMEVA_LAYER_USES_*, HVMEVA_LAYER_SINGLE_HEADERS_*) only, never one of
#   the user interface, nor a box of MessageHandling where it may not show
#   one (HVMEVA_LAYER_REFUSED_HEADERS_*);
# - a room includes headers of itself, of the rooms it may use
#   (HVMEVA_ROOM_USES_*) and of the lower layers only: no shared room
#   includes a window kind and no kind another kind; the main window's kind
#   registry alone sees every kind; the program's entry sees the lower layers
#   and the shared rooms (HVMEVA_APP_USES_ROOMS);
# - the toolkit's GTK side (GTK's, GDK's, GLib's and X11's headers, the
#   drawing libraries below GTK, the toolkit's port and private headers:
#   HVMEVA_PLATFORM_TOOLKIT_HEADERS) is included by the platform room's
#   toolkit part (UILayer/platform/gtk) only, and the toolkit's GTK members
#   (HVMEVA_PLATFORM_TOOLKIT_MEMBERS) are named there only, besides the
#   declaration of an override in one of the room's neutral headers: the rest
#   of the program reaches the work done beside the toolkit through the
#   room's neutral headers. (The tests may do both: they look at what the
#   toolkit did.)
cmake_minimum_required(VERSION 3.16)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "IncludeRules.cmake: SOURCE_DIR not set")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/LayerRules.cmake)

# The folder of a layer or room below SOURCE_DIR; rooms are named "ui:<room>".
function(unit_folder unit out_var)
  if(unit STREQUAL "ui:base")
    set(${out_var} UILayer PARENT_SCOPE)
  elseif(unit MATCHES "^ui:(.*)$")
    set(${out_var} UILayer/${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    set(${out_var} ${unit} PARENT_SCOPE)
  endif()
endfunction()

set(lower_units ${HVMEVA_LOWER_LAYERS})
set(room_units)
foreach(room ${HVMEVA_SHARED_UI_ROOMS} ${HVMEVA_KIND_UI_ROOMS})
  list(APPEND room_units ui:${room})
endforeach()
set(all_units ${lower_units} ${room_units})

# Headers of every layer and room, by file name.
set(program_headers)
foreach(unit ${all_units})
  unit_folder(${unit} folder)
  file(GLOB headers RELATIVE ${SOURCE_DIR}/${folder}/HeaderFiles ${SOURCE_DIR}/${folder}/HeaderFiles/*.h)
  set(headers_of_${unit} ${headers})
  list(APPEND program_headers ${headers})
endforeach()
set(program_folders)
foreach(unit ${lower_units})
  list(APPEND program_folders ${unit})
endforeach()
list(APPEND program_folders UILayer ${HVMEVA_APP_FOLDER})

# The includes of one file, both forms, as a list of "<form><name>" where
# form is " or <.
function(read_includes file out_var)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  set(includes)
  foreach(line ${lines})
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\"")
      list(APPEND includes "\"${CMAKE_MATCH_1}")
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]*)>")
      list(APPEND includes "<${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${out_var} ${includes} PARENT_SCOPE)
endfunction()

# The lines of one file that name a member of the toolkit's GTK side in code
# (comments left out), as "<line number>: <line>".
function(find_toolkit_members file out_var)
  set(${out_var} PARENT_SCOPE)
  file(STRINGS ${file} candidates REGEX "${HVMEVA_PLATFORM_TOOLKIT_MEMBERS}")
  if(NOT candidates)
    return()
  endif()
  file(READ ${file} content)
  # Semicolons, brackets and backslashes would split or join the lines as a
  # list: they stand aside until the lines are told.
  string(REPLACE ";" "@HV_SEMICOLON@" content "${content}")
  string(REPLACE "[" "@HV_OPEN@" content "${content}")
  string(REPLACE "]" "@HV_CLOSE@" content "${content}")
  string(REPLACE "\\" "@HV_BACKSLASH@" content "${content}")
  string(REPLACE "\n" ";" lines "${content}")
  set(found)
  set(number 0)
  set(in_comment FALSE)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    set(code "${line}")
    if(in_comment)
      string(FIND "${code}" "*/" end)
      if(end LESS 0)
        continue()
      endif()
      math(EXPR end "${end} + 2")
      string(SUBSTRING "${code}" ${end} -1 code)
      set(in_comment FALSE)
    endif()
    string(REGEX REPLACE "/[*]([^*]|[*]+[^*/])*[*]+/" " " code "${code}")
    string(REGEX REPLACE "//.*$" "" code "${code}")
    if(code MATCHES "/[*]")
      string(REGEX REPLACE "/[*].*$" "" code "${code}")
      set(in_comment TRUE)
    endif()
    if(code MATCHES "(^|[^A-Za-z0-9_])(${HVMEVA_PLATFORM_TOOLKIT_MEMBERS})([^A-Za-z0-9_]|$)")
      string(STRIP "${code}" code)
      list(APPEND found "${number}: ${code}")
    endif()
  endforeach()
  set(${out_var} ${found} PARENT_SCOPE)
endfunction()

# Checks the files, of `folder`, against the units they may use (besides
# `unit`, which may be empty) and the single headers they may use of others.
# `exempt` names one file that may use every unit.
function(check_files folder files unit allowed_units single_headers exempt)
  set(allowed_names ${single_headers})
  foreach(used ${unit} ${allowed_units})
    list(APPEND allowed_names ${headers_of_${used}})
  endforeach()
  foreach(file ${files})
    file(RELATIVE_PATH relative ${SOURCE_DIR} ${file})
    if(NOT relative MATCHES "^${HVMEVA_PLATFORM_TOOLKIT_PART}/")
      find_toolkit_members(${file} member_lines)
      foreach(member_line ${member_lines})
        # A neutral header of the room may declare an override the toolkit
        # calls; its body lies in the toolkit part.
        if(relative MATCHES "^UILayer/platform/HeaderFiles/" AND member_line MATCHES "[)] *override *@HV_SEMICOLON@$")
          continue()
        endif()
        list(APPEND problems
             "${relative}:${member_line}: names a member of the toolkit's GTK side, which only ${HVMEVA_PLATFORM_TOOLKIT_PART} may")
      endforeach()
    endif()
    read_includes(${file} includes)
    foreach(include ${includes})
      string(SUBSTRING "${include}" 0 1 form)
      string(SUBSTRING "${include}" 1 -1 name)
      if(name MATCHES "${HVMEVA_PLATFORM_TOOLKIT_HEADERS}")
        if(NOT relative MATCHES "^${HVMEVA_PLATFORM_TOOLKIT_PART}/")
          list(APPEND problems "${relative}: includes ${name}, which only ${HVMEVA_PLATFORM_TOOLKIT_PART} may")
        endif()
        continue()
      endif()
      if(name IN_LIST refused_headers)
        list(APPEND problems "${relative}: includes ${name}, which ${folder} may not use: it tells the GUI through a host")
        continue()
      endif()
      if(name MATCHES "/")
        # A quoted include never has a path; one in angle brackets may name a
        # kit's or the toolkit's header, not one of the program's folders.
        string(REGEX MATCH "^[^/]*" first "${name}")
        if(form STREQUAL "\"" OR first IN_LIST program_folders OR first STREQUAL "..")
          list(APPEND problems "${relative}: includes ${name} by a path")
        endif()
        continue()
      endif()
      if(name IN_LIST allowed_names OR NOT name IN_LIST program_headers OR relative STREQUAL exempt)
        continue()
      endif()
      foreach(other ${all_units})
        if(name IN_LIST headers_of_${other})
          unit_folder(${other} other_folder)
          list(APPEND problems "${relative}: includes ${name} of ${other_folder}, which ${folder} may not use")
        endif()
      endforeach()
    endforeach()
  endforeach()
  set(problems ${problems} PARENT_SCOPE)
endfunction()

# Checks every file of one layer or room.
function(check_unit unit allowed_units single_headers exempt)
  unit_folder(${unit} folder)
  file(GLOB files ${SOURCE_DIR}/${folder}/HeaderFiles/* ${SOURCE_DIR}/${folder}/SourceFiles/*)
  if(unit STREQUAL "ui:platform")
    file(GLOB toolkit_files ${SOURCE_DIR}/${HVMEVA_PLATFORM_TOOLKIT_PART}/*)
    list(APPEND files ${toolkit_files})
  endif()
  check_files(${folder} "${files}" ${unit} "${allowed_units}" "${single_headers}" "${exempt}")
  set(problems ${problems} PARENT_SCOPE)
endfunction()

set(problems)
foreach(layer ${HVMEVA_LOWER_LAYERS})
  set(single_headers)
  foreach(header ${HVMEVA_LAYER_SINGLE_HEADERS_${layer}})
    get_filename_component(name ${header} NAME)
    list(APPEND single_headers ${name})
  endforeach()
  set(refused_headers ${HVMEVA_LAYER_REFUSED_HEADERS_${layer}})
  check_unit(${layer} "${HVMEVA_LAYER_USES_${layer}}" "${single_headers}" "")
endforeach()
set(refused_headers)
foreach(room ${HVMEVA_SHARED_UI_ROOMS} ${HVMEVA_KIND_UI_ROOMS})
  set(allowed ${lower_units})
  foreach(used ${HVMEVA_ROOM_USES_${room}})
    list(APPEND allowed ui:${used})
  endforeach()
  check_unit(ui:${room} "${allowed}" "" "${HVMEVA_KIND_REGISTRY}")
endforeach()

# The program's entry.
set(app_allowed ${lower_units})
foreach(used ${HVMEVA_APP_USES_ROOMS})
  list(APPEND app_allowed ui:${used})
endforeach()
file(GLOB app_files ${SOURCE_DIR}/${HVMEVA_APP_FOLDER}/*.h ${SOURCE_DIR}/${HVMEVA_APP_FOLDER}/*.cpp)
check_files(${HVMEVA_APP_FOLDER} "${app_files}" "" "${app_allowed}" "" "")

if(problems)
  list(JOIN problems "\n  " text)
  string(REPLACE "@HV_SEMICOLON@" ";" text "${text}")
  string(REPLACE "@HV_OPEN@" "[" text "${text}")
  string(REPLACE "@HV_CLOSE@" "]" text "${text}")
  string(REPLACE "@HV_BACKSLASH@" "\\" text "${text}")
  message(FATAL_ERROR "Include rules broken:\n  ${text}")
endif()
message(STATUS "Include rules of the layers and rooms kept")
