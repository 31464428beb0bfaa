// The program's pictures, drawn at run time: the main window's icons, the
// splash picture and the menu and tool pictures.
#pragma once

#include <wx/bitmap.h>
#include <wx/iconbndl.h>

// The main window's icons (32 x 32 and 16 x 16).
wxIconBundle MakeFrameIcons();
// The 640 x 480 splash picture.
wxBitmap MakeSplashBitmap();

enum EProgramPicture
{
    PICTURE_NEW_TASK,
    PICTURE_OPEN,
    PICTURE_SAVE,
    PICTURE_HELP,
    PICTURE_TRACE,
    PICTURE_STATISTICS,
    PICTURE_CONTINUOUS,
    PICTURE_GATED,
    PICTURE_BURST_AVERAGE,
    PICTURE_TIMESLOT,
    PICTURE_START,
    PICTURE_STOP,
    PICTURE_RECORDER,
    PICTURE_TRIGGER,
    PICTURE_CHANNEL_SETTINGS
};

// The 16 x 16 picture of a command.
wxBitmap GetProgramPicture(EProgramPicture picture);
