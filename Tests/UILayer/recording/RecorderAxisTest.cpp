// The recorder's value axes under Xvfb: a panel's Y tick texts stand at
// multiples of a round step and carry the step's decimals, whether the
// recorded values move over decibels or only in their last digits.
#include "GuiEvents.h"
#include "Recorder.h"
#include "RecorderFrame.h"
#include "RecordingTrack.h"
#include "TempFolder.h"
#include "TestDisplay.h"

#include <PlotCtrl/PlotCtrl.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace HvTest;

namespace
{
std::string Joined(const std::vector<wxString>& texts)
{
    std::string joined;
    for (const wxString& text : texts)
        joined += (joined.empty() ? "" : " ") + text.ToStdString();
    return joined;
}

TEST(RecorderAxisTest, ValueTicksReadTheScalesStepAtItsResolution)
{
    ASSERT_TRUE(HasDisplay());
    CTempFolder folder;
    auto* frame = new CRecorderFrame(nullptr, wxID_ANY, "Recorder", wxDefaultPosition, wxDefaultSize,
                                     CRecorderFrame::RECORDER_STYLE, folder.FileName("Recording"));
    ASSERT_NE(frame->GetRecorder(), nullptr);
    frame->Show();
    struct SCase
    {
        const char* name;
        double (*value)(int sample);
        std::vector<wxString> expected;
    };
    const SCase cases[] = {
        // A reading that moves between -11.7 and -9.3 dBm.
        {"decibels", [](int sample) { return -10.5 + 1.2 * std::sin(sample * 0.1); },
         {"-12.0", "-11.5", "-11.0", "-10.5", "-10.0", "-9.5", "-9.0"}},
        // A steady -10 dBm whose last digits alone move (-9.9999849 ...).
        {"a steady reading", [](int sample) { return -10.0 + 1.51e-5 * std::sin(sample * 0.1); },
         {"-10.010", "-10.005", "-10.000", "-9.995", "-9.990"}},
    };
    CRecordingTrack* tracks[2] = {};
    for (int panel = 0; panel < 2; ++panel)
    {
        tracks[panel] = frame->GetRecorder()->AddTrack(CRecorder::WINDOW_TRACK_CAPACITY);
        ASSERT_NE(tracks[panel], nullptr);
        tracks[panel]->SetChannel(panel, cases[panel].name, wxS("dBm"));
        tracks[panel]->SetPanelIndex(panel);
        frame->SetPanelYLabel(panel, wxS("dBm"));
    }
    frame->StartRecording();
    for (int panel = 0; panel < 2; ++panel)
    {
        SCOPED_TRACE(cases[panel].name);
        CRecordingTrack* track = tracks[panel];
        for (int sample = 0; sample < 200; ++sample)
            track->AddToBins(0.0005 + 0.01 * sample, cases[panel].value(sample));
        frame->RequestPanelUpdate(panel, track);
        wxPlotCtrl* plot = frame->GetPanel(panel);
        ASSERT_TRUE(WaitUntil(
            [plot] {
                DispatchPendingEvents();
                return plot->GetCurveCount() == 1 && plot->GetCurve(0)->GetCount() > 100;
            },
            std::chrono::seconds(30)));
        EXPECT_EQ(Joined(plot->GetYTickTexts()), Joined(cases[panel].expected));
    }
    frame->DestroyWindow();
    DispatchPendingEvents();
}
} // namespace
