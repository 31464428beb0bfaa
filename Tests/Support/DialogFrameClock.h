// The clock by which the dialogs' frame requests wait after a failed one
// (DialogFrame.h, FrameAnswerGate.h): the tests move it on instead of
// waiting. Null restores the steady clock. GUI thread only.
#pragma once

#include "FrameAnswerGate.h"

void SetDialogFrameClock(CFrameAnswerGate::Clock::time_point (*now)());
