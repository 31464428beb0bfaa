find_package(Threads REQUIRED)
find_package(wxWidgets 3.2 REQUIRED COMPONENTS propgrid aui html adv xml core base)
include(${wxWidgets_USE_FILE})

find_package(PkgConfig REQUIRED)
pkg_check_modules(TINYXML REQUIRED IMPORTED_TARGET tinyxml)
# CRC-32 of the task files.
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
# The dialogs ask the X window manager about its frames (DialogFrame.cpp).
find_package(X11 REQUIRED)
