# The program's code is one library: the executable and every test suite
# link it. Each layer keeps its headers in HeaderFiles and its code in
# SourceFiles; a new source file is picked up without editing this list.
set(HVMEVA_LAYERS
  Utilities
  MessageHandling
  Common
  SensorLayer
  UILayer
  UILayer/trace
  UILayer/numerical
  UILayer/timeslot
  UILayer/statistics)

set(HVMEVA_SOURCES)
set(HVMEVA_INCLUDE_DIRS)
foreach(layer ${HVMEVA_LAYERS})
  file(GLOB layer_sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${layer}/SourceFiles/*.cpp)
  list(APPEND HVMEVA_SOURCES ${layer_sources})
  list(APPEND HVMEVA_INCLUDE_DIRS ${CMAKE_SOURCE_DIR}/${layer}/HeaderFiles)
endforeach()

add_library(hvmeva_core STATIC ${HVMEVA_SOURCES})
target_include_directories(hvmeva_core PUBLIC ${HVMEVA_INCLUDE_DIRS})
# The sensor-driver library is linked by name (libKylControl2.so), as the
# program links the maker's library; the grid kit (libHvSheet.so) likewise.
target_link_libraries(hvmeva_core PUBLIC ${wxWidgets_LIBRARIES}
                      PkgConfig::TINYXML PkgConfig::ZLIB Threads::Threads ${CMAKE_DL_LIBS} KylControl2 Sheet PlotCtrl)
