// A numerical window's recorder is kept on top of the program's windows.
// What opens over the program while it is shown opens above it all the same
// (read from the X server's stacking order, which under a window manager is
// the manager's): the print preview, after which the recorder is on top
// again, a settings dialog, which beneath it had its page list, Cancel
// and Apply hidden, and the file chooser, which beneath it had its list
// hidden.
#include "FirstPaintPlaces.h"
#include "LayoutTestFixture.h"

#include "ContinuousNumericalDisplay.h"
#include "DialogRuleCheck.h"
#include "FileChooser.h"
#include "PdfPrinting.h"
#include "RecorderFrame.h"
#include "ServerWindowGeometry.h"
#include "UIContinuousAverageDlg.h"
#include "UIContinuousNumericalFrame.h"

#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/prntbase.h>
#include <wx/timer.h>

#include <chrono>

#include <gtk/gtk.h>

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

// Watches the file chooser while its modal run lasts: once it is on screen,
// whether the server stacks it above the window given, then cancels it (at
// the latest after a while, so that a failing case does not hang).
class CChooserOverWindow : public wxTimer, public wxModalDialogHook
{
public:
    explicit CChooserOverWindow(wxWindow* below) : m_below(below)
    {
        Register();
        Start(10);
    }
    ~CChooserOverWindow() override { Unregister(); }
    bool WasAbove() const { return m_above; }

protected:
    int Enter(wxDialog* dialog) override
    {
        m_chooser = dynamic_cast<wxFileDialog*>(dialog);
        m_begun = std::chrono::steady_clock::now();
        return wxID_NONE;
    }
    void Exit(wxDialog*) override { m_chooser = nullptr; }

private:
    void Notify() override
    {
        if (!m_chooser || m_cancelled)
            return;
        if (Viewable(m_chooser) &&
            ServerStackingPosition(m_chooser->GetHandle()) > ServerStackingPosition(m_below->GetHandle()))
            m_above = true;
        if (m_above || std::chrono::steady_clock::now() - m_begun > std::chrono::seconds(10))
        {
            m_cancelled = true;
            gtk_dialog_response(GTK_DIALOG(m_chooser->GetHandle()), GTK_RESPONSE_CANCEL);
        }
    }

    wxWindow* m_below;
    wxFileDialog* m_chooser = nullptr;
    bool m_above = false;
    bool m_cancelled = false;
    std::chrono::steady_clock::time_point m_begun;
};

TEST_F(LayoutTest, TheFileChooserOpensAboveTheRecorder)
{
    CUIContinuousNumericalFrame* window = OpenWindowWithRecorder(*m_frame);
    ASSERT_NE(window, nullptr);
    CRecorderFrame* recorder = window->GetRecorderWindow();

    CToolkitFileChooserAllowed chooserAllowed;
    CChooserOverWindow watch(recorder);
    SFileChooserRequest request;
    request.Title = wxS("Open Task");
    request.Wildcard = TASK_FILE_WILDCARD;
    request.Style = wxFD_OPEN | wxFD_FILE_MUST_EXIST;
    EXPECT_TRUE(ChooseFile(request, m_frame).empty());
    EXPECT_TRUE(watch.WasAbove()) << "the chooser opened beneath the recorder";
    EXPECT_TRUE(recorder->IsShown());
}
} // namespace

// Every recorder opens over the main window, the first of the session and
// those after it, with or without results chosen for it before: a window
// manager gave a recorder shown after another one the screen's corner, over
// the main window's menus.
TEST_F(LayoutTest, EveryRecorderOpensOverTheMainWindow)
{
    // Drawn where it stays: not first in the screen's corner, then moved.
    CFirstPaintPlaces firstPaints(true);
    for (bool chosen : {false, true, false, true})
    {
        SCOPED_TRACE(chosen ? "a result chosen first" : "no result chosen");
        CMeasWindowData* record = m_frame->NewMeasurementFrame(MEAS_WINDOW_CONTINUOUS);
        DispatchPendingEvents();
        auto* window = record ? dynamic_cast<CUIContinuousNumericalFrame*>(record->GetWindow()) : nullptr;
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(WaitUntil([window] { return window->IsShownOnScreen(); }, std::chrono::seconds(30)));
        if (chosen)
            window->ToggleRecording(wxS("Meas 1|dBm"), 0);
        DispatchPendingEvents();
        window->ToggleRecorderWindow();
        CRecorderFrame* recorder = window->GetRecorderWindow();
        ASSERT_TRUE(WaitUntil([recorder] { return Viewable(recorder); }, std::chrono::seconds(30)));
        // Where it settles: under a window manager the place the window
        // manager reports can come after the window shows.
        std::vector<std::string> problems;
        WaitUntil(
            [&]
            {
                SettleDisplay();
                problems = FindPlacementProblems(recorder, m_frame);
                return problems.empty();
            },
            std::chrono::seconds(5));
        EXPECT_TRUE(problems.empty()) << problems.front();
        for (const std::string& move : firstPaints.TakeMovesAfterFirstPaint())
            ADD_FAILURE() << move;
        m_frame->CloseAllMeasWindows();
        DispatchPendingEvents();
    }
}
