// Runs the main window's zeroing commands in tests: finds the zeroing dialog
// while it runs and reads its log when it ends.
#pragma once

#include "GuiEvents.h"
#include "UIMainFrame.h"
#include "UIZeroFrame.h"

#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include <functional>

namespace HvTest
{
inline CUIZeroFrame* FindZeroFrame()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* frame = dynamic_cast<CUIZeroFrame*>(window))
            return frame;
    return nullptr;
}

// Sends the zero menu command to the frame; whileOpen runs inside the
// dialog's modal loop. The log is read when the dialog's button ends it.
inline wxString RunZeroingCommand(CUIMainFrame* frame, int command,
                                  const std::function<void(CUIZeroFrame*)>& whileOpen = {})
{
    wxString log;
    frame->CallAfter([&] {
        CUIZeroFrame* dialog = FindZeroFrame();
        ASSERT_NE(dialog, nullptr);
        dialog->Bind(wxEVT_BUTTON, [&log, dialog](wxCommandEvent& event) {
            log = dialog->GetLog()->GetValue();
            event.Skip();
        });
        if (whileOpen)
            whileOpen(dialog);
    });
    wxCommandEvent event(wxEVT_MENU, command);
    frame->GetEventHandler()->ProcessEvent(event);
    DispatchPendingEvents();
    return log;
}
} // namespace HvTest
