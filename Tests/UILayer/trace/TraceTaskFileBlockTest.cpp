// The trace window's task-file block: a window written and read back into a
// new window, feeds bound by serial number and type, and blocks with
// out-of-range values.
#include "TraceWindowFixture.h"

#include "LLChannelManager.h"
#include "SynchronizedSheet.h"
#include "TaskFile.h"
#include "TaskFileValues.h"
#include "TraceTaskFilePara.h"
#include "UITraceMarkerEntity.h"

#include <tinyxml.h>

#include <wx/notebook.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace HvTest;

namespace
{
// The block's parts as the task file's dispatcher hands them over.
STaskWindowBlock Parts(const TiXmlElement& block)
{
    STaskWindowBlock parts;
    parts.TypeOfWindow = 1;
    parts.WindowPara = block.FirstChildElement("WindowPara");
    parts.MeasurementPara = block.FirstChildElement("MeasurementPara");
    parts.MathDialogPara = block.FirstChildElement("MathDialogPara");
    parts.DisplayConfigPara = block.FirstChildElement("DisplayConfigPara");
    return parts;
}

CUITraceFrame* WindowAt(CUIMainFrame* frame, int index)
{
    return dynamic_cast<CUITraceFrame*>(frame->GetMeasWindowRecord(static_cast<size_t>(index))->GetWindow());
}
} // namespace

TEST_F(TraceWindowTest, TaskFileBlockRestoresTheWindow)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    CUITraceEntityBlock& entities = window->GetTraceEntities();
    // Average and Peak on one sensor.
    entities.TraceEntities[0].SetMeasurand(wxS("Average"));
    entities.TraceEntities[1] = entities.TraceEntities[0];
    entities.TraceEntities[1].SetMeasurand(wxS("Peak"));
    entities.TraceEntities[1].GatedPeakAvg = false;
    window->SetTraceSensorName(1, wxS("A"));
    // Markers of the value classes 1 (time), 2 (power) and 4 (measured offset).
    CUITraceMarkerList& markers = window->GetMarkerList();
    markers.Clear();
    markers.AddMarker(wxS("T"))->SetTimePosition(2e-3);
    CUITraceMarker* power = markers.AddMarker(wxS("P"));
    power->SetType(1);
    power->SetPowerLevel(wxS("W"), 1e-3);
    CUITraceMarker* relative = markers.AddMarker(wxS("R"));
    relative->SetType(5);
    relative->SetRelPower(3.0, wxS("dB"));
    relative->SetReferenceName(wxS("T"));
    CUITraceDiagDlgEntity& diagram = window->GetDiagramRecord();
    for (int g = 0; g < 4; ++g)
        diagram.ViewGate[g] = true;
    diagram.GateActive[2] = true;
    diagram.WindowName = wxS("Pulses");
    window->SetTriggerModeSingle();
    window->SelectMoveZoomMode(3);
    window->SetMoveZoomMode(3);
    window->SetNormalGeometry(wxRect(12, 34, 420, 310));
    window->Maximize(true);
    window->GetNotebook()->ChangeSelection(2);

    TiXmlElement block("MeasWindow1");
    auto* windowPara = block.LinkEndChild(new TiXmlElement("WindowPara"))->ToElement();
    WriteIntElement(windowPara, "TypeOfWindow", 1);
    CTraceTaskFilePara::WriteBlock(*window, m_frame->GetChannelManager(), block, *windowPara);
    // Bound by serial number and type: the feed names its sensor so.
    const TiXmlElement* feed = block.FirstChildElement("MeasurementPara")->FirstChildElement("MeasTrace0");
    EXPECT_EQ(ReadStringElement(feed, "SelectedChannel", wxString()).BeforeFirst(wxS(',')), wxS("100001"));

    CTraceTaskFilePara handler(*m_frame);
    CTaskFile taskFile;
    const int index = handler.ReadWindow(Parts(block), taskFile);
    ASSERT_EQ(index, 1);
    handler.FinishWindowLoad(index);
    CUITraceFrame* copy = WindowAt(m_frame, index);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(taskFile.IsMaximized());
    EXPECT_EQ(copy->GetNormalGeometry(), wxRect(12, 34, 420, 310));
    EXPECT_EQ(copy->GetNotebook()->GetSelection(), 2);

    const CUITraceEntityBlock& read = copy->GetTraceEntities();
    for (int i = 0; i < 4; ++i)
    {
        const CUITraceConfigDlgEntity& a = entities.TraceEntities[i];
        const CUITraceConfigDlgEntity& b = read.TraceEntities[i];
        EXPECT_EQ(b.SelectedChannel, a.SelectedChannel) << i;
        EXPECT_EQ(b.Measurand, a.Measurand) << i;
        EXPECT_EQ(b.View, a.View) << i;
        EXPECT_EQ(b.IsSelected, a.IsSelected) << i;
        EXPECT_EQ(b.GatedPeakAvg, a.GatedPeakAvg) << i;
        EXPECT_EQ(b.TimeSlot, a.TimeSlot) << i;
        EXPECT_EQ(b.AveragingCount, a.AveragingCount) << i;
        EXPECT_EQ(b.Colour, a.Colour) << i;
    }
    const CUITraceDiagDlgEntity& readDiagram = copy->GetDiagramRecord();
    for (int g = 0; g < 4; ++g)
    {
        EXPECT_EQ(readDiagram.ViewGate[g], diagram.ViewGate[g]);
        EXPECT_EQ(readDiagram.GateActive[g], diagram.GateActive[g]);
    }
    EXPECT_EQ(readDiagram.WindowName, wxS("Pulses"));
    EXPECT_EQ(readDiagram.GetHorResolution(), diagram.GetHorResolution());
    EXPECT_DOUBLE_EQ(readDiagram.XAxis.GetValPerDiv(), diagram.XAxis.GetValPerDiv());
    EXPECT_EQ(readDiagram.YAxis.GetUnit(), diagram.YAxis.GetUnit());
    EXPECT_EQ(copy->GetTriggerMode(), 2);
    EXPECT_EQ(copy->GetMoveZoomModeValue(), 3);

    const CUITraceMarkerList& readMarkers = copy->GetMarkerList();
    ASSERT_EQ(readMarkers.GetCount(), 3u);
    EXPECT_DOUBLE_EQ(readMarkers.FindMarker(wxS("T"))->GetTimePosition(), 2e-3);
    EXPECT_DOUBLE_EQ(readMarkers.FindMarker(wxS("P"))->GetPowerLevelIn(wxS("W")), 1e-3);
    EXPECT_DOUBLE_EQ(readMarkers.FindMarker(wxS("R"))->GetRelPowerValue(), 3.0);
    EXPECT_EQ(readMarkers.FindMarker(wxS("R"))->GetReferenceName(), wxS("T"));

    // Written again, the read window gives the same block.
    TiXmlElement again("MeasWindow1");
    auto* againPara = again.LinkEndChild(new TiXmlElement("WindowPara"))->ToElement();
    WriteIntElement(againPara, "TypeOfWindow", 1);
    CTraceTaskFilePara::WriteBlock(*copy, m_frame->GetChannelManager(), again, *againPara);
    TiXmlPrinter first;
    TiXmlPrinter second;
    block.FirstChildElement("MeasurementPara")->Accept(&first);
    again.FirstChildElement("MeasurementPara")->Accept(&second);
    EXPECT_EQ(std::string(second.CStr()), std::string(first.CStr()));
}

TEST_F(TraceWindowTest, TaskFileFeedsBindBySerialNumberAndTypeAndRepeatsAreUnbound)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    TiXmlElement block("MeasWindow1");
    auto* windowPara = block.LinkEndChild(new TiXmlElement("WindowPara"))->ToElement();
    WriteIntElement(windowPara, "TypeOfWindow", 1);
    CTraceTaskFilePara::WriteBlock(*window, m_frame->GetChannelManager(), block, *windowPara);
    TiXmlElement* measurement = block.FirstChildElement("MeasurementPara");
    // Feed 0 names B's sensor (under whatever name), feed 2 repeats feed 0.
    const wxString serialB = ReadStringElement(measurement->FirstChildElement("MeasTrace1"), "SelectedChannel",
                                               wxString());
    ASSERT_TRUE(serialB.StartsWith(wxS("100002,")));
    auto setSelection = [&](const char* feed, const wxString& text) {
        TiXmlElement* e = measurement->FirstChildElement(feed);
        if (TiXmlElement* old = e->FirstChildElement("SelectedChannel"))
            e->RemoveChild(old);
        WriteTextElement(e, "SelectedChannel", text);
        WriteBoolElement(e, "View", true);
    };
    setSelection("MeasTrace0", serialB);
    setSelection("MeasTrace2", serialB);
    setSelection("MeasTrace3", wxS("999999,KYL-18P"));

    CTraceTaskFilePara handler(*m_frame);
    CTaskFile taskFile;
    const int index = handler.ReadWindow(Parts(block), taskFile);
    ASSERT_GE(index, 0);
    const CUITraceEntityBlock& read = WindowAt(m_frame, index)->GetTraceEntities();
    EXPECT_EQ(read.TraceEntities[0].SelectedChannel, wxS("B"));
    EXPECT_EQ(read.TraceEntities[2].SelectedChannel, wxS("None"));
    EXPECT_FALSE(read.TraceEntities[2].View);
    EXPECT_EQ(read.TraceEntities[3].SelectedChannel, wxS("None"));
}

TEST_F(TraceWindowTest, TaskFileBlockWithValuesOutOfRangeLoadsWithin)
{
    const std::filesystem::path seed = std::filesystem::path(HVMEVA_SOURCE_DIR) / "Tests" /
                                       "Fuzz" / "corpus" / "task_file" / "trace_block_hostile.tsk";
    std::ifstream stream(seed);
    ASSERT_TRUE(stream.good()) << seed;
    const std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    TiXmlDocument document;
    document.Parse(text.c_str());
    const TiXmlElement* block =
        document.FirstChildElement("MeasurementWindowNode")->FirstChildElement("MeasWindow1");
    ASSERT_NE(block, nullptr);

    CTraceTaskFilePara handler(*m_frame);
    CTaskFile taskFile;
    const int index = handler.ReadWindow(Parts(*block), taskFile);
    ASSERT_GE(index, 0);
    handler.FinishWindowLoad(index);
    CUITraceFrame* window = WindowAt(m_frame, index);
    // "NoteBookTab" 99 takes the default page; the geometry stays inside
    // the client area; the points stay within the window's bounds.
    EXPECT_EQ(window->GetNotebook()->GetSelection(), 1);
    const wxRect geometry = window->GetNormalGeometry();
    EXPECT_GE(geometry.x, 0);
    EXPECT_GE(geometry.y, 0);
    EXPECT_GE(geometry.width, 1);
    EXPECT_LE(window->GetDiagramRecord().GetHorResolution(), TraceMaxPoints);
    EXPECT_EQ(window->GetDiagramRecord().Resolution, 0);
    // Without "MathDialogPara" the block's own elements are read.
    EXPECT_FALSE(window->GetTraceDisplay()->IsTraceVisible(2));
    EXPECT_TRUE(window->GetTraceDisplay()->IsTraceVisible(0));
    EXPECT_EQ(window->GetMarkerList().GetCount(), 1u);
    EXPECT_EQ(window->GetTriggerMode(), 0);
    EXPECT_EQ(window->GetTraceEntities().TraceEntities[0].SelectedChannel, wxS("A"));
    EXPECT_EQ(window->GetTraceEntities().TraceEntities[1].SelectedChannel, wxS("None"));
    EXPECT_TRUE(std::isfinite(window->GetDiagramRecord().YAxis.GetRangeEnd()));
}
