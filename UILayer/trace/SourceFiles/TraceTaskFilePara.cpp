#include "TraceTaskFilePara.h"

#include "TaskFilePara.h"

#include "CSRepository.h"
#include "ChannelList.h"
#include "ChannelNode.h"
#include "ConfigPersistence.h"
#include "LLChannelManager.h"
#include "MarkerParamsXml.h"
#include "MeasWindowKinds.h"
#include "MeasWindowList.h"
#include "SensorText.h"
#include "SynchronizedSheet.h"
#include "TaskFile.h"
#include "TaskFileValues.h"
#include "UIMainFrame.h"
#include "UISplitterWindows.h"
#include "UITraceDiagDlgEntity.h"
#include "UITraceDisplay.h"
#include "UITraceFrame.h"
#include "UITraceMarkerEntity.h"
#include "ValueEntry.h"

#include <tinyxml.h>

#include <wx/combobox.h>
#include <wx/notebook.h>

#include <algorithm>
#include <cstdio>

const wxChar* const CTraceTaskFilePara::SheetNames[4] = {wxS("Timeslots"), wxS("Gates"), wxS("Pulse"),
                                                          wxS("MarkerResult")};

namespace
{
constexpr int SHEET_IDS[4] = {CUITraceFrame::ID_TIMESLOT_SHEET, CUITraceFrame::ID_GATES_SHEET,
                              CUITraceFrame::ID_PULSE_SHEET, CUITraceFrame::ID_MARKER_SHEET};
constexpr int NOTEBOOK_PAGES = 4;

struct SAxisName
{
    const char* name;
    CAxisAttribute CUITraceDiagDlgEntity::*axis;
};
const SAxisName AXES[] = {{"XAxis", &CUITraceDiagDlgEntity::XAxis},         {"YAxis", &CUITraceDiagDlgEntity::YAxis},
                          {"YAxisWATT", &CUITraceDiagDlgEntity::YAxisWatt}, {"YAxisSWR", &CUITraceDiagDlgEntity::YAxisRatio},
                          {"YAxisDBM", &CUITraceDiagDlgEntity::YAxisDbm},   {"YAxisDBUV", &CUITraceDiagDlgEntity::YAxisDbuv}};

std::string Numbered(const char* format, int number)
{
    char name[48];
    std::snprintf(name, sizeof(name), format, number);
    return name;
}

std::string Joined(const char* first, const char* second)
{
    return std::string(first) + second;
}

TiXmlElement* Append(TiXmlElement& parent, const char* name)
{
    return parent.LinkEndChild(new TiXmlElement(name))->ToElement();
}

CColourScheme::CustomColours CustomOf(const wxColour (&colours)[DiagramCustomColourCount])
{
    CColourScheme::CustomColours custom;
    for (size_t i = 0; i < custom.size() && i < static_cast<size_t>(DiagramCustomColourCount); ++i)
        custom[i] = colours[i];
    return custom;
}

void TakeCustom(const CColourScheme::CustomColours& custom, wxColour (&colours)[DiagramCustomColourCount])
{
    for (size_t i = 0; i < custom.size() && i < static_cast<size_t>(DiagramCustomColourCount); ++i)
        colours[i] = custom[i];
}

// "serial,type" of the connected channel that carries the name; empty when
// none does.
wxString SelectedChannelText(CLLChannelManager* manager, const wxString& name)
{
    if (!manager || name.empty() || name == wxS("None"))
        return wxString();
    CChannelNode* node = manager->GetConnectedChannelNode(name);
    if (!node)
        return wxString();
    return SensorTextToString(node->SerialNumber) + wxS(",") + SensorTextToString(node->SensorType);
}

// The channel name of the first connected channel with that serial number
// and type; empty when none.
wxString ChannelOfSelection(CLLChannelManager* manager, const wxString& selection)
{
    if (!manager || selection.empty())
        return wxString();
    const wxString serial = selection.BeforeFirst(wxS(','));
    const wxString type = selection.AfterFirst(wxS(','));
    for (CChannelNode* node = manager->GetFirstChannelNode(); node; node = node->GetNextConnectedNode())
    {
        if (!node->IsConnected())
            continue;
        if (SensorTextToString(node->SerialNumber) == serial && SensorTextToString(node->SensorType) == type)
            return SensorTextToString(node->Settings.ChannelName.Get().c_str());
    }
    return wxString();
}

void WriteFeeds(CUITraceFrame& window, CLLChannelManager* manager, TiXmlElement& measurement)
{
    const CUITraceEntityBlock& entities = window.GetTraceEntities();
    for (int i = 0; i < TraceFeedCount; ++i)
    {
        const CUITraceConfigDlgEntity& feed = entities.TraceEntities[i];
        TiXmlElement* e = Append(measurement, Numbered("MeasTrace%d", i).c_str());
        WriteTraceFeedElement(*e, feed, SelectedChannelText(manager, feed.SelectedChannel));
        if (IsFreeFeed(feed.SelectedChannel))
            feed.AbsentSensorKeys.WriteInto(*e);
    }
}

void WriteDiagram(const CUITraceDiagDlgEntity& diagram, TiXmlElement& display)
{
    WriteIntElement(&display, "Resolution", diagram.Resolution);
    for (const SAxisName& axis : AXES)
    {
        const CAxisAttribute& a = diagram.*(axis.axis);
        double lower = 0.0;
        double upper = 0.0;
        a.GetLimits(lower, upper);
        WriteTextElement(&display, Joined(axis.name, "Unit").c_str(), a.GetUnit());
        WriteIntElement(&display, Joined(axis.name, "FocusPointPos").c_str(), a.GetFocusPointPos());
        WriteDoubleElement(&display, Joined(axis.name, "FocusPointValue").c_str(), a.GetFocusPointValue());
        WriteDoubleElement(&display, Joined(axis.name, "ValPerDiv").c_str(), a.GetValPerDiv());
        WriteBoolElement(&display, Joined(axis.name, "StopEnabled").c_str(), a.IsStopEnabled());
        WriteDoubleElement(&display, Joined(axis.name, "MaxValue").c_str(), upper);
        WriteDoubleElement(&display, Joined(axis.name, "MinValue").c_str(), lower);
    }
    WriteBoolElement(&display, "ShowFocusValue", diagram.ShowFocusValue);
    WriteIntElement(&display, "HorResolution", diagram.GetHorResolution());
    for (int g = 0; g < DiagramGateCount; ++g)
        WriteBoolElement(&display, Numbered("ViewGate%d", g + 1).c_str(), diagram.ViewGate[g]);
    for (int g = 0; g < DiagramGateCount; ++g)
        WriteBoolElement(&display, Numbered("GateActive%d", g + 1).c_str(), diagram.GateActive[g]);
    WriteTextElement(&display, "ActiveTimeSlots", diagram.ActiveTimeSlots);
    WriteBoolElement(&display, "TSlotViewable", diagram.TimeSlotViewable);
    // The states of the pulse tree's root and its children, by name.
    auto writeNode = [&display](const CPulseTreeNode& node) {
        TiXmlElement* e = Append(display, "TreeNode");
        e->SetAttribute("name", node.GetName().utf8_str().data());
        e->LinkEndChild(new TiXmlText(FormatTaskInt(node.GetState()).c_str()));
    };
    writeNode(diagram.PulseTree);
    for (const auto& child : diagram.PulseTree.GetChildren())
        writeNode(*child);
    const CColourScheme::CustomColours background = CustomOf(diagram.BackgroundCustomColours);
    const CColourScheme::CustomColours grid = CustomOf(diagram.GridCustomColours);
    WriteColourElement(&display, "BkgndColor", diagram.BackgroundColour, &background);
    WriteColourElement(&display, "GridColor", diagram.GridColour, &grid);
    WriteBoolElement(&display, "GridViewable", diagram.GridViewable);
    WriteColourElement(&display, "FocusColor", diagram.FocusColour);
    WriteColourElement(&display, "PrimaryColor", diagram.GateColour);
    WriteColourElement(&display, "SecondryColor", diagram.FenceBarColour);
    WriteTextElement(&display, "TraceWinName", diagram.WindowName);
}

void WriteMaths(const CUITraceEntityBlock& entities, TiXmlElement& maths)
{
    for (int i = 0; i < TraceFeedCount; ++i)
    {
        const CUITraceMathDlgEntity& math = entities.MathEntities[i];
        TiXmlElement* e = Append(maths, Numbered("MeasTrace%d", i).c_str());
        WriteTraceMathElement(*e, math);
        if (!math.Enabled)
            math.AbsentSensorKeys.WriteInto(*e);
    }
}

// The values of a feed but its binding. A free feed's keys the element
// lacks keep the feed's values (keepMissing); a bound feed's take the
// defaults.
void ReadTraceFeedValues(const TiXmlElement* e, CUITraceConfigDlgEntity& feed, bool keepMissing)
{
    const auto flag = [&](const char* name, bool& value)
    { value = ReadBoolElement(e, name, keepMissing ? value : true); };
    const auto count = [&](const char* name, int& value)
    { value = ReadIntElement(e, name, keepMissing ? value : 256); };
    feed.SetMeasurand(ReadStringElement(e, "Measurand", keepMissing ? feed.Measurand : wxS("Average")));
    flag("AveragingEnabled", feed.AveragingEnabled);
    count("AveragingCount", feed.AveragingCount);
    count("AveragingCountUser", feed.AveragingCountUser);
    flag("Pulse", feed.Pulse);
    flag("GatedAvg", feed.GatedAvg);
    flag("GatedPeak", feed.GatedPeak);
    flag("GatedPeakAvg", feed.GatedPeakAvg);
    flag("TimeSlot", feed.TimeSlot);
}

// Whether a math feed is "Trace n" of a trace that keeps an absent
// sensor's keys (the window takes such a math channel off its feeds).
bool FeedsFromAbsentSensor(const CUITraceEntityBlock& entities, const wxString& feed)
{
    const int trace = NumberedFeedIndex(feed, wxS("Trace "), TraceFeedCount);
    return trace >= 0 && !entities.TraceEntities[trace].AbsentSensorKeys.IsEmpty();
}

bool IsBoundTaskName(const wxString& name)
{
    return !name.empty() && name != wxS("None");
}
} // namespace

// --- Writing ---

void CTraceTaskFilePara::WriteBlock(CUITraceFrame& window, CLLChannelManager* manager, TiXmlElement& block,
                                    TiXmlElement& windowPara)
{
    const wxRect normal = window.GetNormalGeometry();
    WriteBoolElement(&windowPara, "WindowMinimizedFlag", window.IsIconized());
    WriteIntElement(&windowPara, "TopPos", normal.y);
    WriteIntElement(&windowPara, "LeftPos", normal.x);
    WriteIntElement(&windowPara, "Height", normal.height);
    WriteIntElement(&windowPara, "Width", normal.width);
    WriteBoolElement(&windowPara, "IsMaximized", window.IsMaximized());
    WriteBoolElement(&windowPara, "ShowHideControls",
                     window.GetVerticalSplitter() && window.GetVerticalSplitter()->IsPanelShown());
    WriteIntElement(&windowPara, "SashPos",
                    window.GetHorizontalSplitter() ? window.GetHorizontalSplitter()->GetSashPosition() : 1);
    HvZOR::CUITraceDisplay* display = window.GetTraceDisplay();
    WriteDoubleElement(&windowPara, "TimeSlotPos", display ? display->GetTimeSlotOverlay().m_start : 0.0);
    WriteIntElement(&windowPara, "NoteBookTab", window.GetNotebook() ? window.GetNotebook()->GetSelection() : 1);
    for (int s = 0; s < 4; ++s)
    {
        wxSynchronizedSheet* sheet = window.GetSheet(SHEET_IDS[s]);
        windowPara.LinkEndChild(
            CTaskFilePara::WriteFloatingCells(SheetNames[s], sheet ? sheet->GetFloatingCells() : nullptr).release());
    }

    WriteFeeds(window, manager, *Append(block, "MeasurementPara"));
    WriteDiagram(window.GetDiagramRecord(), *Append(block, "DisplayConfigPara"));
    WriteMaths(window.GetTraceEntities(), *Append(block, "MathDialogPara"));

    for (int i = 0; i < TraceFeedCount; ++i)
        WriteDoubleElement(&block, Numbered("PhysicalTrig%d", i + 1).c_str(), window.GetTraceTriggerDelay(i));
    const CUITraceDiagDlgEntity& diagram = window.GetDiagramRecord();
    WriteDoubleElement(&block, "XFocusPosVal", diagram.XAxis.GetFocusPointValue());
    WriteIntElement(&block, "XMarkerPos", diagram.XAxis.GetFocusPointPos());
    WriteDoubleElement(&block, "YFocusPosVal", diagram.YAxis.GetFocusPointValue());
    WriteIntElement(&block, "YMarkerPos", diagram.YAxis.GetFocusPointPos());
    WriteMarkerParams(&block, window.GetMarkerList());
    WriteIntElement(&block, "TriggerMode", window.GetTriggerMode());
    for (int i = 0; i < TraceFeedCount; ++i)
        WriteDoubleElement(&block, Numbered("TriggerBar%d", i + 1).c_str(), window.GetTraceTriggerLevel(i));
    WriteBoolElement(&block, "TriggerBarClickFlag", window.IsShowTriggerLevel());
    WriteIntElement(&block, "MoveZoomSelection", window.GetMoveZoomModeValue());
    for (int i = 0; i < TraceDisplayTraceCount; ++i)
        WriteBoolElement(&block, Numbered("Marker%d", i + 1).c_str(), display ? display->IsTraceVisible(i) : true);
}

void CTraceTaskFilePara::WriteWindow(int index, TiXmlElement& block, TiXmlElement& windowPara)
{
    if (CUITraceFrame* window = WindowAt(index))
        WriteBlock(*window, m_frame.GetChannelManager(), block, windowPara);
}

// --- Reading ---

bool CTraceTaskFilePara::ReadWindowPara(CUITraceFrame& window, const TiXmlElement& windowPara,
                                        const wxSize& clientArea)
{
    const bool minimised = ReadBoolElement(&windowPara, "WindowMinimizedFlag", false);
    int top = ReadIntElement(&windowPara, "TopPos", 0);
    int left = ReadIntElement(&windowPara, "LeftPos", 0);
    int height = ReadIntElement(&windowPara, "Height", 100);
    int width = ReadIntElement(&windowPara, "Width", 100);
    const bool maximised = ReadBoolElement(&windowPara, "IsMaximized", false);
    const bool controls = ReadIntElement(&windowPara, "ShowHideControls", 1) > 0;
    const int sash = ReadIntElement(&windowPara, "SashPos", 1);
    const double slotPosition = ReadDoubleElement(&windowPara, "TimeSlotPos", 0.0);
    int page = ReadIntElement(&windowPara, "NoteBookTab", 1);
    if (page < 0 || page >= NOTEBOOK_PAGES)
        page = 1;

    std::unique_ptr<CFloatingCellPara> cells[4];
    for (const TiXmlElement* e = windowPara.FirstChildElement("SheetFloat"); e;
         e = e->NextSiblingElement("SheetFloat"))
    {
        const TiXmlAttribute* first = e->FirstAttribute();
        if (!first || std::string(first->Name()) != "sheet")
            continue;
        const wxString name = wxString::FromUTF8(first->Value());
        for (int s = 0; s < 4; ++s)
            if (name == SheetNames[s])
                cells[s] = CTaskFilePara::ReadFloatingCells(e);
    }

    // The window keeps inside the main window's client area.
    if (clientArea.x > 0 && clientArea.y > 0)
    {
        width = std::clamp(width, 1, clientArea.x);
        height = std::clamp(height, 1, clientArea.y);
        left = std::clamp(left, 0, clientArea.x - width);
        top = std::clamp(top, 0, clientArea.y - height);
    }
    else
    {
        width = std::max(width, 1);
        height = std::max(height, 1);
    }

    window.SetTriggerModeAuto();
    if (HvZOR::CUITraceDisplay* display = window.GetTraceDisplay())
        display->GetTimeSlotOverlay().m_start = static_cast<float>(slotPosition);
    if (window.GetNotebook())
        window.GetNotebook()->ChangeSelection(static_cast<size_t>(page));
    window.SetNormalGeometry(wxRect(left, top, width, height));
    if (window.GetHorizontalSplitter())
        window.GetHorizontalSplitter()->SetSashPosition(sash);
    if (window.GetVerticalSplitter())
        window.GetVerticalSplitter()->SetPanelShown(controls);
    for (int s = 0; s < 4; ++s)
        if (wxSynchronizedSheet* sheet = window.GetSheet(SHEET_IDS[s]))
            sheet->RestoreFloatingCells(cells[s].get());
    if (minimised)
        window.Iconize(true);
    return maximised;
}

void CTraceTaskFilePara::ReadWindowConfig(CUITraceFrame& window, CLLChannelManager* manager,
                                          const STaskWindowBlock& block)
{
    CUITraceEntityBlock& entities = window.GetTraceEntities();
    CUITraceDiagDlgEntity& diagram = window.GetDiagramRecord();
    {
        CCSLock lock(CS_CATEGORY_TRACE_FRAME, window.GetConfigLock(), "CTraceTaskFilePara::ReadWindowConfig",
                     __LINE__);
        // Feeds, bound by serial number and type.
        for (int i = 0; i < TraceFeedCount; ++i)
        {
            CUITraceConfigDlgEntity& feed = entities.TraceEntities[i];
            const TiXmlElement* e =
                block.MeasurementPara ? block.MeasurementPara->FirstChildElement(Numbered("MeasTrace%d", i).c_str())
                                      : nullptr;
            wxString channel;
            wxString selection;
            if (e)
            {
                const wxColour colour = ReadColourElement(e, "Color", wxS("white"));
                if (colour.IsOk())
                    feed.Colour = colour;
                selection = ReadStringElement(e, "SelectedChannel", wxString());
                channel = ChannelOfSelection(manager, selection);
            }
            CChannelNode* node =
                IsBoundTaskName(channel) && manager ? manager->GetConnectedChannelNode(channel) : nullptr;
            if (node && !node->HasMeasFunction(MeasKindToFunctionIndex(MEAS_WINDOW_TRACE)))
                node = nullptr;
            if (node)
            {
                ReadBoundTraceFeed(*e, *node, channel, feed);
                for (int earlier = 0; earlier < i; ++earlier)
                    if (entities.TraceEntities[earlier].SelectedChannel == channel &&
                        entities.TraceEntities[earlier].Measurand == feed.Measurand)
                        node = nullptr;
            }
            feed.AbsentSensorKeys.Clear();
            if (!node)
            {
                feed.SelectedChannel = wxS("None");
                feed.View = false;
                feed.IsSelected = false;
                // A feed the file leaves free takes its values too, not the
                // window's defaults (which follow the sensors connected): it
                // is saved as it was read, and a later binding starts from
                // them.
                if (e && IsFreeFeed(selection))
                {
                    ReadTraceFeedValues(e, feed, true);
                    feed.MaxHold = ReadBoolElement(e, "MaxHold", feed.MaxHold);
                }
                // The colour is the trace's own whatever its sensor.
                if (e && CConfigPersistence::NamesAbsentSensor(manager ? manager->GetChannelList() : nullptr,
                                                               selection))
                    feed.AbsentSensorKeys.Keep(*e, {"Color"});
            }
            window.SetTraceSensorName(i, feed.SelectedChannel);
        }

        // Diagram.
        if (const TiXmlElement* d = block.DisplayConfigPara)
        {
            diagram.Resolution = ReadIntElementInRange(d, "Resolution", 0, 0, 3);
            for (const SAxisName& axis : AXES)
            {
                CAxisAttribute& a = diagram.*(axis.axis);
                double lower = 0.0;
                double upper = 0.0;
                a.GetLimits(lower, upper);
                const wxString unit = ReadStringElement(d, Joined(axis.name, "Unit").c_str(), a.GetUnit());
                const int position = ReadIntElementInRange(d, Joined(axis.name, "FocusPointPos").c_str(),
                                                           a.GetFocusPointPos(), 0, a.GetDivisions());
                const double value = ReadDoubleElement(d, Joined(axis.name, "FocusPointValue").c_str(),
                                                       a.GetFocusPointValue());
                const double perDiv = ReadDoubleElement(d, Joined(axis.name, "ValPerDiv").c_str(), a.GetValPerDiv());
                const bool stop = ReadBoolElement(d, Joined(axis.name, "StopEnabled").c_str(), a.IsStopEnabled());
                upper = ReadDoubleElement(d, Joined(axis.name, "MaxValue").c_str(), upper);
                lower = ReadDoubleElement(d, Joined(axis.name, "MinValue").c_str(), lower);
                a.SetLimits(lower, upper);
                if (perDiv > 0.0)
                    a.SetScale(position, value, perDiv);
                a.SetUnit(unit);
                a.SetStopEnabled(stop);
            }
            diagram.ShowFocusValue = ReadBoolElement(d, "ShowFocusValue", true);
            diagram.SetHorResolution(ReadIntElement(d, "HorResolution", 500));
            for (int g = 0; g < DiagramGateCount; ++g)
                diagram.ViewGate[g] = ReadBoolElement(d, Numbered("ViewGate%d", g + 1).c_str(), false);
            for (int g = 0; g < DiagramGateCount; ++g)
                diagram.GateActive[g] = ReadBoolElement(d, Numbered("GateActive%d", g + 1).c_str(), false);
            diagram.ActiveTimeSlots = ReadStringElement(d, "ActiveTimeSlots", wxS("0"));
            diagram.TimeSlotViewable = ReadBoolElement(d, "TSlotViewable", false);
            for (const TiXmlElement* n = d->FirstChildElement("TreeNode"); n; n = n->NextSiblingElement("TreeNode"))
            {
                const char* name = n->Attribute("name");
                if (!name || !n->GetText())
                    continue;
                const int state = ParseTaskInt(n->GetText(), -1);
                if (state < CPulseTreeNode::STATE_NO_CHECKBOX || state > CPulseTreeNode::STATE_MARKED)
                    continue;
                const wxString nodeName = wxString::FromUTF8(name);
                if (diagram.PulseTree.GetName() == nodeName)
                    diagram.PulseTree.SetState(state);
                else
                    for (const auto& child : diagram.PulseTree.GetChildren())
                        if (child->GetName() == nodeName)
                        {
                            child->SetState(state);
                            break;
                        }
            }
            CColourScheme::CustomColours background = CustomOf(diagram.BackgroundCustomColours);
            CColourScheme::CustomColours grid = CustomOf(diagram.GridCustomColours);
            auto colour = [d](const char* name, const wxChar* fallback, wxColour& target,
                              CColourScheme::CustomColours* custom = nullptr) {
                const wxColour read = ReadColourElement(d, name, fallback, custom);
                if (read.IsOk())
                    target = read;
            };
            colour("BkgndColor", wxS("black"), diagram.BackgroundColour, &background);
            colour("GridColor", wxS("white"), diagram.GridColour, &grid);
            TakeCustom(background, diagram.BackgroundCustomColours);
            TakeCustom(grid, diagram.GridCustomColours);
            diagram.GridViewable = ReadBoolElement(d, "GridViewable", true);
            colour("FocusColor", wxS("white"), diagram.FocusColour);
            colour("PrimaryColor", wxS("white"), diagram.GateColour);
            colour("SecondryColor", wxS("white"), diagram.FenceBarColour);
            diagram.WindowName = ReadStringElement(d, "TraceWinName", wxS("Trace Window"));
        }

        // Math channels.
        for (int i = 0; i < TraceFeedCount && block.MathDialogPara; ++i)
        {
            const TiXmlElement* e = block.MathDialogPara->FirstChildElement(Numbered("MeasTrace%d", i).c_str());
            if (!e)
                continue;
            CUITraceMathDlgEntity& math = entities.MathEntities[i];
            ReadTraceMathElement(*e, math);
            math.AbsentSensorKeys.Clear();
            if (FeedsFromAbsentSensor(entities, math.Feed1) || FeedsFromAbsentSensor(entities, math.Feed2))
                math.AbsentSensorKeys.Keep(*e, {});
        }
    }

    // The elements directly in the block: through "MathDialogPara"'s
    // parent, or from the block itself without that element.
    const TiXmlNode* parent = block.MathDialogPara ? block.MathDialogPara->Parent() : block.WindowPara->Parent();
    const TiXmlElement* b = parent ? parent->ToElement() : nullptr;
    if (!b)
        return;
    HvZOR::CUITraceDisplay* display = window.GetTraceDisplay();
    if (display)
    {
        const double trigger = display->GetTriggerTimeMark().m_time;
        for (int i = 0; i < TraceFeedCount; ++i)
        {
            const double delay = ReadDoubleElement(b, Numbered("PhysicalTrig%d", i + 1).c_str(), 0.0);
            display->SetTriggerDelayMark(delay, trigger - delay, i);
        }
    }
    int xPosition = ReadIntElementInRange(b, "XMarkerPos", 0, 0, diagram.XAxis.GetDivisions());
    int yPosition = ReadIntElementInRange(b, "YMarkerPos", 7, 0, diagram.YAxis.GetDivisions());
    diagram.XAxis.SetFocusPoint(xPosition, ReadDoubleElement(b, "XFocusPosVal", 0.0));
    diagram.YAxis.SetFocusPoint(yPosition, ReadDoubleElement(b, "YFocusPosVal", 0.0));
    ReadMarkerParams(b, &window.GetMarkerList());
    wxCommandEvent rebuild;
    window.RebuildLabelsAndRefresh(rebuild);
    switch (ReadIntElementInRange(b, "TriggerMode", 0, 0, 2))
    {
    case 1:
        window.SetTriggerModeNormal();
        break;
    case 2:
        window.SetTriggerModeSingle();
        break;
    default:
        window.SetTriggerModeAuto();
        break;
    }
    if (window.GetTriggerCombo())
        window.GetTriggerCombo()->SetSelection(window.GetTriggerMode());
    if (display)
        for (int i = 0; i < TraceFeedCount; ++i)
        {
            CUITriggerLevelMark& mark = display->GetTriggerLevelMark(i);
            display->SetTriggerLevelMark(i, ReadDoubleElement(b, Numbered("TriggerBar%d", i + 1).c_str(), 0.0),
                                         mark.m_locked, mark.m_internalSource);
        }
    window.SetShowTriggerLevel(ReadBoolElement(b, "TriggerBarClickFlag", true));
    const int moveZoom = ReadIntElementInRange(b, "MoveZoomSelection", 0, 0, 4);
    window.SelectMoveZoomMode(moveZoom);
    window.SetMoveZoomMode(moveZoom);
    if (display)
        for (int i = 0; i < TraceDisplayTraceCount; ++i)
            display->SetTraceVisible(i, ReadBoolElement(b, Numbered("Marker%d", i + 1).c_str(), true));
}

int CTraceTaskFilePara::ReadWindow(const STaskWindowBlock& block, CTaskFile& taskFile)
{
    const size_t before = m_frame.GetMeasWindowCount();
    if (!m_frame.NewMeasurementFrame(MEAS_WINDOW_TRACE) || m_frame.GetMeasWindowCount() != before + 1)
    {
        // Four windows open: the block's settings are read and dropped.
        taskFile.SetMaximized(ReadBoolElement(block.WindowPara, "IsMaximized", false));
        return -1;
    }
    const int index = static_cast<int>(m_frame.GetMeasWindowCount()) - 1;
    CUITraceFrame* window = WindowAt(index);
    if (!window)
        return -1;
    wxSize client = m_frame.GetClientSize();
    if (wxWindow* area = m_frame.GetClientWindow())
        client = area->GetClientSize();
    taskFile.SetMaximized(ReadWindowPara(*window, *block.WindowPara, client));
    ReadWindowConfig(*window, m_frame.GetChannelManager(), block);
    return index;
}

void CTraceTaskFilePara::FinishWindowLoad(int index)
{
    CUITraceFrame* window = WindowAt(index);
    if (!window)
        return;
    wxCommandEvent empty;
    window->TraceConfigUpdated(empty);
    window->ApplyDiagramConfig();
    window->OnRebuildTables(empty);
    window->ShareFeedDataByChannel();
    window->Show();
}

void CTraceTaskFilePara::MarkWindowPending(int index)
{
    if (CUITraceFrame* window = WindowAt(index))
        window->SetPending(false);
}

CUITraceFrame* CTraceTaskFilePara::WindowAt(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_frame.GetMeasWindowCount())
        return nullptr;
    CMeasWindowData* record = m_frame.GetMeasWindowRecord(static_cast<size_t>(index));
    return record ? dynamic_cast<CUITraceFrame*>(record->GetWindow()) : nullptr;
}

void ReadBoundTraceFeed(const TiXmlElement& element, const CChannelNode& node, const wxString& channel,
                        CUITraceConfigDlgEntity& feed)
{
    ReadTraceFeedValues(&element, feed, false);
    if (!node.ParamTable.IsSupported(3, 30))
        feed.SetMeasurand(wxS("Average"));
    feed.IsSelected = ReadBoolElement(&element, "IsSelected", true);
    feed.MaxHold = ReadBoolElement(&element, "MaxHold", false);
    feed.View = ReadBoolElement(&element, "View", false);
    feed.SelectedChannel = channel;
}

void WriteTraceMathElement(TiXmlElement& element, const CUITraceMathDlgEntity& math)
{
    TiXmlElement* e = &element;
    WriteBoolElement(e, "View", math.View);
    WriteTextElement(e, "Feed1", math.Feed1);
    WriteTextElement(e, "Feed2", math.Feed2);
    WriteIntElement(e, "Operation", math.OperationCode >= 0 ? math.OperationCode : math.Operation);
    WriteBoolElement(e, "Pulse", math.Pulse);
    WriteBoolElement(e, "Gate", math.Gate);
    WriteBoolElement(e, "TimeSlot", math.TimeSlot);
    WriteBoolElement(e, "IsSelected", math.Enabled);
    WriteIntElement(e, "Resolution", math.Resolution);
    WriteBoolElement(e, "MaxHold", math.MaxHold);
}

void ReadTraceMathElement(const TiXmlElement& element, CUITraceMathDlgEntity& math)
{
    const TiXmlElement* e = &element;
    math.View = ReadBoolElement(e, "View", false);
    // A constant is read once, here, into its stored form.
    math.Feed1 = NormalizedFeedText(ReadStringElement(e, "Feed1", wxS("None")));
    math.Feed2 = NormalizedFeedText(ReadStringElement(e, "Feed2", wxS("None")));
    math.SetStoredOperation(ReadIntElement(e, "Operation", 0));
    math.Pulse = ReadBoolElement(e, "Pulse", false);
    math.Gate = ReadBoolElement(e, "Gate", false);
    math.TimeSlot = ReadBoolElement(e, "TimeSlot", false);
    math.Enabled = ReadBoolElement(e, "IsSelected", false);
    math.Resolution = ReadIntElementInRange(e, "Resolution", 0, 0, 3);
    math.MaxHold = ReadBoolElement(e, "MaxHold", false);
}

void WriteTraceFeedElement(TiXmlElement& element, const CUITraceConfigDlgEntity& feed,
                           const wxString& selection)
{
    TiXmlElement* e = &element;
    WriteBoolElement(e, "View", feed.View);
    WriteColourElement(e, "Color", feed.Colour);
    WriteTextElement(e, "SelectedChannel", selection);
    WriteTextElement(e, "Measurand", feed.Measurand);
    WriteBoolElement(e, "AveragingEnabled", feed.AveragingEnabled);
    WriteIntElement(e, "AveragingCount", feed.AveragingCount);
    WriteIntElement(e, "AveragingCountUser", feed.AveragingCountUser);
    WriteBoolElement(e, "Pulse", feed.Pulse);
    WriteBoolElement(e, "GatedAvg", feed.GatedAvg);
    WriteBoolElement(e, "GatedPeak", feed.GatedPeak);
    WriteBoolElement(e, "GatedPeakAvg", feed.GatedPeakAvg);
    WriteBoolElement(e, "TimeSlot", feed.TimeSlot);
    WriteBoolElement(e, "IsSelected", feed.IsSelected);
    WriteBoolElement(e, "MaxHold", feed.MaxHold);
}

void RegisterTraceTaskBlocks(CUIMainFrame& frame)
{
    frame.GetTaskWindowBlocks().Register(MEAS_WINDOW_TRACE, std::make_unique<CTraceTaskFilePara>(frame));
}
