// Samples of no power in the trace window: a sensor that delivers 0 W
// between its pulses is measured beside one that delivers -60 dBm there.
// Both pulses are alike, so the markers find the same pulse on both traces;
// between the pulses one trace reads 0 W (-290 dBm) and the other -60 dBm.
#include "TraceWindowFixture.h"

#include "RecordingFileChoosers.h"
#include "TempFolder.h"
#include "UITraceMarkerEntity.h"
#include "WindowMenuIds.h"

#include <wx/dcmemory.h>
#include <wx/textfile.h>
#include <wx/tokenzr.h>

#include <vector>

using namespace HvTest;
using namespace std::chrono_literals;

namespace
{
class TraceNoPowerSamplesTest : public TraceWindowTest
{
protected:
    // 0 dBm for 0.1 ms of every millisecond; nothing (A) or -60 dBm (B)
    // between.
    const char* SensorBench() const override
    {
        return "KYL-18P:100001 pulse=0 off=none noise=none period=1e-3 duty=0.1\n"
               "KYL-18P:100002 pulse=0 off=-60 noise=none period=1e-3 duty=0.1\n";
    }
};

// The markers that measure a trace's second pulse: its peak found from the
// highest sample, its -3 dB edges, the rising edge of the pulse after it,
// and the level in the middle of the pause that follows it.
struct SPulseMarkers
{
    CUITraceMarker* peak = nullptr;
    CUITraceMarker* nextPeak = nullptr;
    CUITraceMarker* rise = nullptr;
    CUITraceMarker* fall = nullptr;
    CUITraceMarker* thirdPeak = nullptr;
    CUITraceMarker* thirdRise = nullptr;
    CUITraceMarker* pause = nullptr;

    std::vector<CUITraceMarker*> All() const { return {peak, nextPeak, rise, fall, thirdPeak, thirdRise, pause}; }
    double Width() const { return fall->GetTimePosition() - rise->GetTimePosition(); }
    double Period() const { return thirdRise->GetTimePosition() - rise->GetTimePosition(); }
};

SPulseMarkers AddPulseMarkers(CUITraceMarkerList& markers, int trace)
{
    const wxString suffix = wxString::Format(wxS("%d"), trace + 1);
    const auto add = [&](const wxString& name, int type, const wxString& reference) {
        CUITraceMarker* marker = markers.AddMarker(name + suffix);
        marker->SetType(type);
        marker->SetTraceIndex(trace);
        marker->SetReferenceName(reference.empty() ? wxString(NoneText) : reference + suffix);
        if (type == CUITraceMarker::TYPE_REL_POWER_LEFT || type == CUITraceMarker::TYPE_REL_POWER_RIGHT)
            marker->SetRelPower(-3.0, wxS("dB"));
        return marker;
    };
    SPulseMarkers pulse;
    pulse.peak = add(wxS("Pk"), CUITraceMarker::TYPE_AUTO_PEAK, wxString());
    pulse.nextPeak = add(wxS("N"), CUITraceMarker::TYPE_NEXT_PEAK_RIGHT, wxS("Pk"));
    pulse.rise = add(wxS("R"), CUITraceMarker::TYPE_REL_POWER_LEFT, wxS("N"));
    pulse.fall = add(wxS("F"), CUITraceMarker::TYPE_REL_POWER_RIGHT, wxS("N"));
    pulse.thirdPeak = add(wxS("NN"), CUITraceMarker::TYPE_NEXT_PEAK_RIGHT, wxS("N"));
    pulse.thirdRise = add(wxS("RR"), CUITraceMarker::TYPE_REL_POWER_LEFT, wxS("NN"));
    // Half of the 0.9 ms pause after the falling edge.
    pulse.pause = add(wxS("Z"), CUITraceMarker::TYPE_REL_TIME, wxS("F"));
    pulse.pause->SetTimeOffset(0.45e-3);
    return pulse;
}
} // namespace

TEST_F(TraceNoPowerSamplesTest, NoPowerIsALevelForMarkersAndTheExport)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->GetTraceSensorName(0), wxS("A"));
    ASSERT_EQ(window->GetTraceSensorName(1), wxS("B"));
    CUITraceMarkerList& markers = window->GetMarkerList();
    markers.Clear();
    const SPulseMarkers a = AddPulseMarkers(markers, 0);
    const SPulseMarkers b = AddPulseMarkers(markers, 1);

    Start();
    ASSERT_TRUE(WaitForNewBlock(window, 0));
    ASSERT_TRUE(WaitForNewBlock(window, 1));
    Stop();
    ASSERT_TRUE(HasTrace(window, 0));
    ASSERT_TRUE(HasTrace(window, 1));

    // A picture of the display evaluates the markers.
    HvZOR::CUITraceDisplay* display = window->GetTraceDisplay();
    {
        wxBitmap bitmap(display->GetClientSize());
        wxMemoryDC dc(bitmap);
        display->UpdateGraphRect(dc);
        display->DrawCanvas(dc);
    }
    const wxString unit = DiagramUnitDbm;
    for (const SPulseMarkers* pulse : {&a, &b})
    {
        SCOPED_TRACE(pulse == &a ? "A" : "B");
        for (const CUITraceMarker* marker : pulse->All())
            EXPECT_TRUE(marker->IsValid()) << marker->GetName();
        EXPECT_NEAR(pulse->peak->GetPowerLevelIn(unit), 0.0, 0.01);
        EXPECT_NEAR(pulse->nextPeak->GetPowerLevelIn(unit), 0.0, 0.01);
        // 500 points over 10 ms: a pulse of five samples in every fifty.
        EXPECT_NEAR(pulse->Width(), 0.1e-3, 0.025e-3);
        EXPECT_NEAR(pulse->Period(), 1e-3, 0.01e-3);
        EXPECT_NEAR(pulse->Width() / pulse->Period(), 0.1, 0.025);
    }
    EXPECT_NEAR(a.Width(), b.Width(), 0.02e-3);
    EXPECT_NEAR(a.Period(), b.Period(), 0.001e-3);
    EXPECT_NEAR(a.peak->GetPowerLevelIn(unit), b.peak->GetPowerLevelIn(unit), 0.01);
    // In the pause each trace reads what its sensor delivered there.
    EXPECT_NEAR(a.pause->GetPowerLevelIn(unit), -290.0, 1e-3);
    EXPECT_NEAR(b.pause->GetPowerLevelIn(unit), -60.0, 1e-3);

    // "Save Data": the pause samples as they are, 0 W as -290 dBm.
    CTempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const wxString path = folder.FileName("pulse.csv");
    {
        CRecordingFileChoosers choosers;
        choosers.QueueAnswer(path);
        wxCommandEvent save(wxEVT_MENU, ID_WINDOW_MENU_SAVE_DATA);
        display->GetEventHandler()->ProcessEvent(save);
        DispatchPendingEvents();
    }
    wxTextFile file(path);
    ASSERT_TRUE(file.Open());
    ASSERT_EQ(file.GetLineCount(), 500u);
    int pauseA = 0;
    int pauseB = 0;
    for (size_t line = 0; line < file.GetLineCount(); ++line)
    {
        const wxArrayString fields = wxStringTokenize(file.GetLine(line), wxS(","), wxTOKEN_RET_EMPTY_ALL);
        ASSERT_EQ(fields.size(), 9u) << file.GetLine(line);
        pauseA += fields[1] == wxS("-290");
        pauseB += fields[2] == wxS("-60");
    }
    file.Close();
    // 45 of every 50 samples lie in the pause (44 where an edge cuts a
    // sample; the pulses cut by the trace's ends change a few).
    EXPECT_GE(pauseA, 435);
    EXPECT_LE(pauseA, 455);
    EXPECT_GE(pauseB, 435);
    EXPECT_LE(pauseB, 455);
}
