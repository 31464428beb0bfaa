// The continuous, burst-average and gated windows and the recorder window
// laid out with the toolkit's own control sizes, over a main window with
// four simulated sensors: every shown control whole, inside its parent and
// clear of its siblings, and no toolkit warning meanwhile.
#include "LayoutTestFixture.h"

#include "ContinuousNumericDisplayDCPanel.h"
#include "ContinuousNumericalDisplay.h"
#include "Recorder.h"
#include "RecorderFrame.h"
#include "RecordingTrack.h"
#include "UIContinuousNumericalDisplayConfigDlg.h"
#include "UIContinuousNumericalFrame.h"

#include <PlotCtrl/PlotCtrl.h>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

using namespace HvTest;

namespace
{
struct SNumericKind
{
    const char* name;
    unsigned kind;
};

class NumericalWindowLayoutTest : public LayoutTest
{
protected:
    CUIContinuousNumericalFrame* OpenWindow(unsigned kind)
    {
        CMeasWindowData* record = m_frame->NewMeasurementFrame(kind);
        DispatchPendingEvents();
        auto* window = record ? dynamic_cast<CUIContinuousNumericalFrame*>(record->GetWindow()) : nullptr;
        if (!window)
            return nullptr;
        WaitUntil([window] { return window->IsShownOnScreen(); }, std::chrono::seconds(30));
        DispatchPendingEvents();
        return window;
    }
    static void ExpectWhole(wxWindow* window)
    {
        for (const std::string& problem : FindLayoutProblems(window))
            ADD_FAILURE() << problem;
    }
    // The control strip at the window's right: the buttons, the gate
    // control and the captions.
    static wxWindow* ControlStrip(CUIContinuousNumericalFrame* window)
    {
        wxWindow* snap = window->FindWindow(CUIContinuousNumericalFrame::ID_SNAP_BUTTON);
        return snap ? snap->GetParent() : nullptr;
    }
};

const SNumericKind NUMERIC_KINDS[] = {{"Continuous", MEAS_WINDOW_CONTINUOUS},
                                      {"BurstAverage", MEAS_WINDOW_BURST},
                                      {"Gated", MEAS_WINDOW_GATED}};

TEST_F(NumericalWindowLayoutTest, NumericWindowsShowEveryControlWhole)
{
    for (const SNumericKind& numeric : NUMERIC_KINDS)
    {
        SCOPED_TRACE(numeric.name);
        CUIContinuousNumericalFrame* window = OpenWindow(numeric.kind);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->IsShownOnScreen());
        ExpectWhole(window);

        // The strip shows all of its controls side by side within its width.
        wxWindow* strip = ControlStrip(window);
        ASSERT_NE(strip, nullptr);
        const int stripWidth = strip->GetClientSize().x;
        for (wxWindow* control : strip->GetChildren())
        {
            SCOPED_TRACE(DescribeControl(control));
            EXPECT_LE(control->GetRect().GetRight(), stripWidth - 1);
            if (dynamic_cast<wxButton*>(control) || dynamic_cast<wxSpinCtrl*>(control))
            {
                EXPECT_GE(control->GetSize().y, control->GetBestSize().y);
            }
        }
        if (numeric.kind == MEAS_WINDOW_GATED)
        {
            wxSpinCtrl* gate = window->GetGateControl();
            ASSERT_NE(gate, nullptr);
            EXPECT_GE(gate->GetSize().x, gate->GetBestSize().x);
            EXPECT_EQ(gate->GetValue(), 1);
        }
        ExpectNoToolkitWarnings();
    }
}

// The window's "Display..." dialog: whole, and over its window.
TEST_F(NumericalWindowLayoutTest, DisplayDialogIsWholeAndOverItsWindow)
{
    CUIContinuousNumericalFrame* window = OpenWindow(MEAS_WINDOW_CONTINUOUS);
    ASSERT_NE(window, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, CUIContinuousNumericalFrame::ID_DISPLAY_BUTTON);
    window->FindWindow(CUIContinuousNumericalFrame::ID_DISPLAY_BUTTON)->GetEventHandler()->ProcessEvent(click);
    wxDialog* dialog = window->GetDisplayConfigDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(WaitUntil([dialog] { return dialog->IsShownOnScreen(); }, std::chrono::seconds(30)));
    DispatchPendingEvents();
    ExpectWhole(dialog);
    const wxRect over = window->GetScreenRect();
    const wxRect rect = OuterScreenRect(dialog);
    const wxPoint centre = rect.GetPosition() + rect.GetSize() / 2;
    EXPECT_TRUE(over.Contains(centre)) << "dialog centre " << centre.x << "," << centre.y << " not over its window";
    dialog->Destroy();
    ExpectNoToolkitWarnings();
}

// A result shown as an analog meter shows its scale fields and "Auto" over
// the panel; they are whole as well.
TEST_F(NumericalWindowLayoutTest, AnalogMeterScaleEntryIsWhole)
{
    CUIContinuousNumericalFrame* window = OpenWindow(MEAS_WINDOW_CONTINUOUS);
    ASSERT_NE(window, nullptr);
    window->GetNumericMeasEntity(0).IsAnalogMeter = true;
    window->RunEntitiesUpdated();
    CUIContinuousNumericDisplayDCPanel* panel = window->GetDisplay()->GetPanel(0);
    wxWindow* autoButton = panel->FindWindow(CUIContinuousNumericDisplayDCPanel::ID_AUTO_SCALE);
    ASSERT_NE(autoButton, nullptr);
    panel->Refresh();
    ASSERT_TRUE(WaitUntil(
        [&] {
            DispatchPendingEvents();
            return autoButton->IsShownOnScreen();
        },
        std::chrono::seconds(30)));
    ExpectWhole(window);
    ExpectNoToolkitWarnings();
}

// The recorder window with a panel that shows values over time: its tick
// texts, the right-most time text included, lie within the panel.
TEST_F(NumericalWindowLayoutTest, RecorderWindowWithValuesShowsEveryTextWhole)
{
    auto* recorder = new CRecorderFrame(m_frame, wxID_ANY, wxS("Recorder"), wxDefaultPosition, wxDefaultSize,
                                        CRecorderFrame::RECORDER_STYLE, RecordFolder());
    m_opened = recorder;
    ASSERT_NE(recorder->GetRecorder(), nullptr);
    CRecordingTrack* track = recorder->GetRecorder()->AddTrack(CRecorder::WINDOW_TRACK_CAPACITY);
    track->SetChannel(0, wxS("A"), wxS("dB"));
    track->SetPanelIndex(0);
    recorder->SetPanelTitle(0, wxS("A"), 0);
    recorder->SetPanelXLabel(0, wxS("sec"));
    recorder->SetPanelYLabel(0, wxS("dB"));
    recorder->Show();
    ASSERT_TRUE(WaitUntil([recorder] { return recorder->IsShownOnScreen(); }, std::chrono::seconds(30)));

    wxButton* startStop = static_cast<wxButton*>(recorder->FindWindow(ID_RECORDER_START_STOP));
    wxCommandEvent start(wxEVT_BUTTON, ID_RECORDER_START_STOP);
    start.SetEventObject(startStop);
    recorder->GetEventHandler()->ProcessEvent(start);
    ASSERT_TRUE(recorder->IsRecording());
    // Values around 5.05e-05 over 12.3 s: long texts on both axes.
    const int bins = 1000;
    for (int i = 0; i < bins; ++i)
        track->AddToBins(0.0005 + 0.0123 * i, 5.049e-05 + 2e-08 * (i % 100));
    recorder->RequestPanelUpdate(0, track);
    wxPlotCtrl* plot = recorder->GetPanel(0);
    ASSERT_TRUE(WaitUntil(
        [plot] {
            DispatchPendingEvents();
            return plot->GetCurveCount() == 1 && plot->GetCurve(0)->GetCount() > 1;
        },
        std::chrono::seconds(30)));
    DispatchPendingEvents();
    ExpectWhole(recorder);

    const wxSize client = plot->GetClientSize();
    for (const wxRect& tick : plot->GetXTickTextRects())
    {
        EXPECT_GE(tick.x, 0);
        EXPECT_LE(tick.GetRight(), client.x - 1) << "x tick text ends at " << tick.GetRight() << " of " << client.x;
        EXPECT_LE(tick.GetBottom(), client.y - 1);
    }
    for (const wxRect& tick : plot->GetYTickTextRects())
        EXPECT_GE(tick.x, 0);
    ExpectNoToolkitWarnings();
}
} // namespace
