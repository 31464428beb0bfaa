// Escape after Apply, with real keys: a dialog whose Apply disables itself
// once pressed still cancels on Escape.
#include "../ChannelDialogsTestSupport.h"
#include "../StripKeyboardWalk.h"

#include "UIFrequencyDlg.h"
#include "UIPulseMeasDlg.h"
#include "UITriggerDlg.h"

#include <wx/uiaction.h>

#include <functional>

using namespace HvTest;

namespace
{
// Real keys land on whatever window has the shared display's keyboard:
// suites named *RealInputTest run alone.
using ApplyThenEscapeRealInputTest = CChannelDialogsTest;
} // namespace

TEST_F(ApplyThenEscapeRealInputTest, EscapeCancelsOnceApplyWasPressedByKey)
{
    const std::vector<std::function<CUISettingsDialog*(wxWindow*)>> dialogs = {
        [](wxWindow* owner) { return new CUITriggerDlg(owner, 1, wxS("Trigger")); },
        [](wxWindow* owner) { return new CUIPulseMeasDlg(owner, 1, wxS("Pulse Measurement")); },
        [](wxWindow* owner) { return new CUIFrequencyDlg(owner, wxID_ANY, wxS("Signal Frequency")); },
    };
    for (const auto& make : dialogs)
    {
        CUISettingsDialog* dialog = make(m_frame);
        SCOPED_TRACE(dialog->GetTitle().ToStdString());
        CRecordingChannelManager recorder(m_frame->GetChannelManager());
        dialog->UseChannelManager(&recorder);
        int cancels = 0;
        dialog->Bind(wxEVT_BUTTON, [&cancels](wxCommandEvent&) { ++cancels; }, wxID_CANCEL);
        dialog->Show();
        wxWindow* apply = dialog->FindWindow(wxID_APPLY);
        ASSERT_NE(apply, nullptr);
        // An edit enables Apply.
        apply->Enable();

        ASSERT_TRUE(FocusWithRealKeyboard(apply));
        wxUIActionSimulator keys;
        keys.Char(WXK_SPACE);
        ASSERT_TRUE(WaitUntil([apply] { return !apply->IsEnabled(); }));
        keys.Char(WXK_ESCAPE);
        EXPECT_TRUE(WaitUntil([&cancels] { return cancels > 0; }, std::chrono::milliseconds(3000)));
        dialog->Destroy();
        DispatchPendingEvents();
    }
}
