// A numerical window's recorder is kept on top of the program's windows.
// What opens over the program while it is shown opens above it all the same
// (read from the X server's stacking order, which under a window manager is
// the manager's): the print preview, after which the recorder is on top
// again, and a settings dialog, which beneath it had its page list, Cancel
// and Apply hidden.
#include "LayoutTestFixture.h"

#include "ContinuousNumericalDisplay.h"
#include "PdfPrinting.h"
#include "RecorderFrame.h"
#include "ServerWindowGeometry.h"
#include "UIContinuousAverageDlg.h"
#include "UIContinuousNumericalFrame.h"

#include <wx/prntbase.h>

using namespace HvTest;

namespace
{
bool Viewable(wxWindow* window)
{
    return window != nullptr && IsViewableOnServer(window->GetHandle());
}

bool StackedAbove(wxWindow* upper, wxWindow* lower)
{
    return WaitUntil(
        [&]
        { return ServerStackingPosition(upper->GetHandle()) > ServerStackingPosition(lower->GetHandle()); },
        std::chrono::seconds(10));
}

// A continuous window with its recorder shown; null when it did not come.
CUIContinuousNumericalFrame* OpenWindowWithRecorder(CUIMainFrame& frame)
{
    CMeasWindowData* record = frame.NewMeasurementFrame(MEAS_WINDOW_CONTINUOUS);
    DispatchPendingEvents();
    auto* window = record ? dynamic_cast<CUIContinuousNumericalFrame*>(record->GetWindow()) : nullptr;
    if (!window || !WaitUntil([window] { return window->IsShownOnScreen(); }, std::chrono::seconds(30)))
        return nullptr;
    window->ToggleRecorderWindow();
    CRecorderFrame* recorder = window->GetRecorderWindow();
    if (!recorder || !WaitUntil([recorder] { return Viewable(recorder); }, std::chrono::seconds(30)))
        return nullptr;
    SettleDisplay();
    return window;
}

TEST_F(LayoutTest, PrintPreviewOpensAboveTheRecorder)
{
    CUIContinuousNumericalFrame* window = OpenWindowWithRecorder(*m_frame);
    ASSERT_NE(window, nullptr);
    CRecorderFrame* recorder = window->GetRecorderWindow();
    ASSERT_GT(ServerStackingPosition(recorder->GetHandle()), ServerStackingPosition(m_frame->GetHandle()));

    window->GetDisplay()->Print();
    wxPreviewFrame* preview = FindOpenPreviewFrame();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(WaitUntil([preview] { return Viewable(preview); }, std::chrono::seconds(30)));
    EXPECT_TRUE(StackedAbove(preview, recorder)) << "the recorder stays over the preview";
    EXPECT_TRUE(recorder->IsShown());

    wxCommandEvent close(wxEVT_BUTTON, wxID_PREVIEW_CLOSE);
    preview->GetControlBar()->GetEventHandler()->ProcessEvent(close);
    ASSERT_TRUE(WaitUntil([] { return FindOpenPreviewFrame() == nullptr; }, std::chrono::seconds(30)));
    EXPECT_TRUE(recorder->HasFlag(wxSTAY_ON_TOP));
    EXPECT_TRUE(StackedAbove(recorder, m_frame)) << "the recorder is kept on top of the program again";
    ExpectNoToolkitWarnings();
}

// Once the recorder is closed, the dialog opened again is a dialog like any
// other.
TEST_F(LayoutTest, ASettingsDialogOpensAboveTheRecorder)
{
    CUIContinuousNumericalFrame* window = OpenWindowWithRecorder(*m_frame);
    ASSERT_NE(window, nullptr);
    CRecorderFrame* recorder = window->GetRecorderWindow();

    auto* dialog = new CUIContinuousAverageDlg(m_frame, 1, wxS("Continuous Average"), wxDefaultPosition,
                                               wxDefaultSize, wxDEFAULT_DIALOG_STYLE);
    m_opened = dialog;
    dialog->Show();
    ASSERT_TRUE(WaitUntil([dialog] { return Viewable(dialog); }, std::chrono::seconds(30)));
    EXPECT_TRUE(StackedAbove(dialog, recorder)) << "the dialog opened beneath the recorder";
    EXPECT_TRUE(recorder->IsShown());

    dialog->Hide();
    window->ToggleRecorderWindow();
    ASSERT_TRUE(WaitUntil([recorder] { return !recorder->IsShown(); }));
    dialog->Show();
    ASSERT_TRUE(WaitUntil([dialog] { return Viewable(dialog); }, std::chrono::seconds(30)));
    EXPECT_FALSE(dialog->HasFlag(wxSTAY_ON_TOP)) << "the dialog stays on top with no recorder to open over";
}
} // namespace
