// The three 51 × 21 images of the recorder's Start/Stop button, drawn with a
// transparent background: "Start" with a blue play triangle, the same in
// grey when disabled, and "Stop" with an orange-red square.
#pragma once

#include <wx/bitmap.h>

enum ERecorderButtonImage
{
    RECORDER_IMAGE_START,
    RECORDER_IMAGE_DISABLED,
    RECORDER_IMAGE_STOP
};

wxBitmap RecorderButtonImage(ERecorderButtonImage which);
