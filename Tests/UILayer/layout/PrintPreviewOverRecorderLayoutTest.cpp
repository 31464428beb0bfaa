// A numerical window's recorder is kept on top of the program's windows; the
// print preview, modal over the program, opens above it all the same (read
// from the X server's stacking order, which under a window manager is the
// manager's), and once the preview has closed the recorder is on top again.
#include "LayoutTestFixture.h"

#include "ContinuousNumericalDisplay.h"
#include "PdfPrinting.h"
#include "RecorderFrame.h"
#include "ServerWindowGeometry.h"
#include "UIContinuousNumericalFrame.h"

#include <wx/prntbase.h>

using namespace HvTest;

namespace
{
bool Viewable(wxWindow* window)
{
    return window != nullptr && IsViewableOnServer(window->GetHandle());
}

TEST_F(LayoutTest, PrintPreviewOpensAboveTheRecorder)
{
    CMeasWindowData* record = m_frame->NewMeasurementFrame(MEAS_WINDOW_CONTINUOUS);
    DispatchPendingEvents();
    auto* window = record ? dynamic_cast<CUIContinuousNumericalFrame*>(record->GetWindow()) : nullptr;
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitUntil([window] { return window->IsShownOnScreen(); }, std::chrono::seconds(30)));
    window->ToggleRecorderWindow();
    CRecorderFrame* recorder = window->GetRecorderWindow();
    ASSERT_NE(recorder, nullptr);
    ASSERT_TRUE(WaitUntil([recorder] { return Viewable(recorder); }, std::chrono::seconds(30)));
    SettleDisplay();
    ASSERT_GT(ServerStackingPosition(recorder->GetHandle()), ServerStackingPosition(m_frame->GetHandle()));

    window->GetDisplay()->Print();
    wxPreviewFrame* preview = FindOpenPreviewFrame();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(WaitUntil([preview] { return Viewable(preview); }, std::chrono::seconds(30)));
    EXPECT_TRUE(WaitUntil(
        [&] { return ServerStackingPosition(preview->GetHandle()) > ServerStackingPosition(recorder->GetHandle()); },
        std::chrono::seconds(10)))
        << "the recorder stays over the preview";
    EXPECT_TRUE(recorder->IsShown());

    wxCommandEvent close(wxEVT_BUTTON, wxID_PREVIEW_CLOSE);
    preview->GetControlBar()->GetEventHandler()->ProcessEvent(close);
    ASSERT_TRUE(WaitUntil([] { return FindOpenPreviewFrame() == nullptr; }, std::chrono::seconds(30)));
    EXPECT_TRUE(recorder->HasFlag(wxSTAY_ON_TOP));
    EXPECT_TRUE(WaitUntil(
        [&] { return ServerStackingPosition(recorder->GetHandle()) > ServerStackingPosition(m_frame->GetHandle()); },
        std::chrono::seconds(10)))
        << "the recorder is kept on top of the program again";
    ExpectNoToolkitWarnings();
}
} // namespace
