# The program's code is one library: the executable and every test suite
# link it. Each layer keeps its headers in HeaderFiles and its code in
# SourceFiles; a new source file is picked up without editing this list.
#
# Every layer below the user interface is compiled on its own and sees only
# the headers of the layers it may use, so that an include against their
# order fails the build:
#   Utilities        none of the others
#   MessageHandling  Utilities, and the lock repository of Common
#   Common           Utilities, MessageHandling
#   SensorLayer      Utilities, MessageHandling, Common
# The user interface is split into rooms, each compiled on its own in the
# same way, seeing every lower layer and the rooms it may use:
#   platform   the work done beside the toolkit: neutral headers, and in
#              gtk/ the GTK and X11 side, the only code that sees their headers
#   base       UILayer itself: the few helpers every room shares
#   controls   display controls (plot canvas, sheets, description bars, ...)
#   reports    the report model, its file, layout, preview and printing
#   recording  the recorder window, its thread and tracks
#   windows    what every measurement window shares (interface, numeric base,
#              data thread, task-file blocks)
#   dialogs    the settings dialogs and their plans
#   mainframe  the main window, its window management and start-up
#   trace, numerical, timeslot, statistics: one room per window kind
# The lower rooms (controls, reports, recording) use only base and each
# other as listed; windows, dialogs and mainframe call one another and the
# lower rooms; a window kind uses every shared room but no other kind. Only
# the kind registry of the main window (MeasWindowKindRegistry.cpp) sees
# every kind.
# The platform kits are seen only where they are declared: the sensor layer
# sees the sensor-driver library's header, the rooms the sheet and plot kits
# they declare (HVMEVA_ROOM_KITS_*); the executable and the tests see all.
include(${CMAKE_CURRENT_LIST_DIR}/LayerRules.cmake)

function(hvmeva_room_folder room out_var)
  if(room STREQUAL "base")
    set(${out_var} ${CMAKE_SOURCE_DIR}/UILayer PARENT_SCOPE)
  else()
    set(${out_var} ${CMAKE_SOURCE_DIR}/UILayer/${room} PARENT_SCOPE)
  endif()
endfunction()

# What every part of the program library builds against.
add_library(hvmeva_dependencies INTERFACE)
target_link_libraries(hvmeva_dependencies INTERFACE ${wxWidgets_LIBRARIES}
                      PkgConfig::TINYXML PkgConfig::ZLIB Threads::Threads X11::X11 ${GTK3_LINK_LIBRARIES}
                      ${CMAKE_DL_LIBS})
# The sensor-driver library is linked by name (libKylControl2.so), as the
# program links the maker's library; the grid kit (libHvSheet.so) and the
# plot kit likewise. Each layer and room sees only the kit headers it declares.
set(HVMEVA_PLATFORM_KITS KylControl2 Sheet PlotCtrl)

# A layer that may use one header of another layer sees it through a folder
# of its own (a link to that header) instead of the other layer's whole folder.
foreach(layer ${HVMEVA_LOWER_LAYERS})
  set(HVMEVA_LAYER_EXTRA_INCLUDES_${layer})
  foreach(header ${HVMEVA_LAYER_SINGLE_HEADERS_${layer}})
    set(folder ${CMAKE_BINARY_DIR}/single-headers/${layer})
    get_filename_component(name ${header} NAME)
    file(MAKE_DIRECTORY ${folder})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${header} ${folder}/${name} COPY_ON_ERROR SYMBOLIC)
    list(APPEND HVMEVA_LAYER_EXTRA_INCLUDES_${layer} ${folder})
  endforeach()
  list(REMOVE_DUPLICATES HVMEVA_LAYER_EXTRA_INCLUDES_${layer})
endforeach()

set(HVMEVA_LOWER_INCLUDE_DIRS)
set(HVMEVA_OBJECT_LIBRARIES)
foreach(layer ${HVMEVA_LOWER_LAYERS})
  file(GLOB layer_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${layer}/SourceFiles/*.cpp)
  add_library(hvmeva_layer_${layer} OBJECT ${layer_sources})
  set(layer_includes ${CMAKE_SOURCE_DIR}/${layer}/HeaderFiles ${HVMEVA_LAYER_EXTRA_INCLUDES_${layer}})
  foreach(used ${HVMEVA_LAYER_USES_${layer}})
    list(APPEND layer_includes ${CMAKE_SOURCE_DIR}/${used}/HeaderFiles)
  endforeach()
  target_include_directories(hvmeva_layer_${layer} PRIVATE ${layer_includes})
  target_link_libraries(hvmeva_layer_${layer} PRIVATE hvmeva_dependencies)
  list(APPEND HVMEVA_OBJECT_LIBRARIES hvmeva_layer_${layer})
  list(APPEND HVMEVA_LOWER_INCLUDE_DIRS ${CMAKE_SOURCE_DIR}/${layer}/HeaderFiles)
endforeach()

# The user interface sees every lower layer.
add_library(hvmeva_lower_headers INTERFACE)
target_include_directories(hvmeva_lower_headers INTERFACE ${HVMEVA_LOWER_INCLUDE_DIRS})

set(HVMEVA_UI_INCLUDE_DIRS)
foreach(room ${HVMEVA_SHARED_UI_ROOMS} ${HVMEVA_KIND_UI_ROOMS})
  hvmeva_room_folder(${room} folder)
  file(GLOB room_sources CONFIGURE_DEPENDS ${folder}/SourceFiles/*.cpp)
  if(NOT room_sources)
    # A room of headers alone adds no objects.
    list(APPEND HVMEVA_UI_INCLUDE_DIRS ${folder}/HeaderFiles)
    continue()
  endif()
  add_library(hvmeva_ui_${room} OBJECT ${room_sources})
  set(room_includes ${folder}/HeaderFiles)
  set(room_kits ${HVMEVA_ROOM_KITS_${room}})
  foreach(used ${HVMEVA_ROOM_USES_${room}})
    hvmeva_room_folder(${used} used_folder)
    list(APPEND room_includes ${used_folder}/HeaderFiles)
    list(APPEND room_kits ${HVMEVA_ROOM_KITS_${used}})
  endforeach()
  list(REMOVE_DUPLICATES room_includes)
  target_include_directories(hvmeva_ui_${room} PRIVATE ${room_includes})
  target_link_libraries(hvmeva_ui_${room} PRIVATE hvmeva_dependencies hvmeva_lower_headers ${room_kits})
  list(APPEND HVMEVA_OBJECT_LIBRARIES hvmeva_ui_${room})
  list(APPEND HVMEVA_UI_INCLUDE_DIRS ${folder}/HeaderFiles)
endforeach()

# The platform room's GTK and X11 side: its own object library, the one that
# declares GTK. The toolkit's own compile flags name GTK's include folders for
# every part, and X11's headers lie in the system's folder: the include-rule
# test (IncludeRules.cmake) is what keeps their includes in this part.
file(GLOB platform_toolkit_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${HVMEVA_PLATFORM_TOOLKIT_PART}/*.cpp)
add_library(hvmeva_ui_platform_gtk OBJECT ${platform_toolkit_sources})
target_include_directories(hvmeva_ui_platform_gtk PRIVATE ${CMAKE_SOURCE_DIR}/UILayer/platform/HeaderFiles
                                                          ${CMAKE_SOURCE_DIR}/${HVMEVA_PLATFORM_TOOLKIT_PART})
target_link_libraries(hvmeva_ui_platform_gtk PRIVATE hvmeva_dependencies hvmeva_lower_headers PkgConfig::GTK3)
list(APPEND HVMEVA_OBJECT_LIBRARIES hvmeva_ui_platform_gtk)
# The X headers define names (None, Status, Below, ...) that would reach the
# files compiled after them in a unity batch: the file that talks to the X
# server directly is compiled alone.
set_property(SOURCE ${CMAKE_SOURCE_DIR}/${HVMEVA_PLATFORM_TOOLKIT_PART}/DialogFrame.cpp
             TARGET_DIRECTORY hvmeva_ui_platform_gtk PROPERTY SKIP_UNITY_BUILD_INCLUSION ON)

# The kind registry makes every window kind known to the main window.
set(kind_include_dirs)
foreach(kind ${HVMEVA_KIND_UI_ROOMS})
  list(APPEND kind_include_dirs ${CMAKE_SOURCE_DIR}/UILayer/${kind}/HeaderFiles)
endforeach()
set_property(SOURCE ${CMAKE_SOURCE_DIR}/${HVMEVA_KIND_REGISTRY}
             TARGET_DIRECTORY hvmeva_ui_mainframe
             APPEND PROPERTY INCLUDE_DIRECTORIES ${kind_include_dirs})

set(HVMEVA_OBJECTS)
foreach(objects ${HVMEVA_OBJECT_LIBRARIES})
  list(APPEND HVMEVA_OBJECTS $<TARGET_OBJECTS:${objects}>)
endforeach()
add_library(hvmeva_core STATIC ${HVMEVA_OBJECTS})
# The executable and the tests see every header.
target_include_directories(hvmeva_core PUBLIC ${HVMEVA_UI_INCLUDE_DIRS})
target_link_libraries(hvmeva_core PUBLIC hvmeva_dependencies hvmeva_lower_headers ${HVMEVA_PLATFORM_KITS})
