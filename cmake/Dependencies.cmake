find_package(Threads REQUIRED)
find_package(wxWidgets 3.2 REQUIRED COMPONENTS propgrid aui html adv xml core base)
include(${wxWidgets_USE_FILE})

find_package(PkgConfig REQUIRED)
pkg_check_modules(TINYXML REQUIRED IMPORTED_TARGET tinyxml)
# CRC-32 of the task files.
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
# The work done beside the toolkit (UILayer/platform/gtk) calls GTK, GDK and
# X11 through their own headers; only that part sees them (LayerRules.cmake).
find_package(X11 REQUIRED)
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
