#include "TaskWindowBlocks.h"

#include "MeasWindowKinds.h"
#include "TaskFile.h"
#include "TaskFileHost.h"
#include "TaskFileValues.h"

#include <tinyxml.h>

#include <strings.h>

#include <algorithm>

namespace
{
constexpr int GroupTrace = 1;
constexpr int GroupOther = 4;
// The number of the block of the window that was active.
const char* const ActiveWindowElement = "ActiveMeasWindow";

bool IsWindowBlockName(const char* name)
{
    return strncasecmp(name, "MeasWindow", 10) == 0;
}

// Kinds whose windows keep recorder tracks: continuous, burst average,
// gated and time slot.
bool KeepsRecorderTracks(int kind)
{
    return kind >= MEAS_WINDOW_CONTINUOUS && kind <= MEAS_WINDOW_TIMESLOT;
}
} // namespace

void CTaskWindowBlocks::Register(int group, std::unique_ptr<ITaskWindowBlockHandler> handler)
{
    if (handler)
        m_handlers[group] = std::move(handler);
    else
        m_handlers.erase(group);
}

ITaskWindowBlockHandler* CTaskWindowBlocks::GetHandler(int group) const
{
    if (group != GroupTrace && group != GroupOther)
        return nullptr;
    const auto found = m_handlers.find(group);
    return found == m_handlers.end() ? nullptr : found->second.get();
}

void CTaskWindowBlocks::WriteWindows(ITaskFileHost& host, TiXmlElement& windowNode) const
{
    const int count = host.GetMeasWindowCount();
    const int active = host.GetActiveMeasWindowIndex();
    std::vector<int> order;
    for (const int index : host.GetMeasWindowTabOrder())
    {
        if (index >= 0 && index < count && GetHandler(host.GetMeasWindowGroup(index)))
            order.push_back(index);
    }

    WriteIntElement(&windowNode, "NoOfMeasurementWindow", static_cast<int>(order.size()));
    // A file without the element makes its last window the active one, as
    // files always have: the element is written only where the active
    // window's tab is not the last, so a file read and written unchanged
    // stays as it was.
    const auto activeBlock = std::find(order.begin(), order.end(), active);
    if (activeBlock != order.end() && activeBlock + 1 != order.end())
        WriteIntElement(&windowNode, ActiveWindowElement, static_cast<int>(activeBlock - order.begin()) + 1);
    int number = 0;
    for (const int index : order)
    {
        const int group = host.GetMeasWindowGroup(index);
        const std::string blockName = "MeasWindow" + std::to_string(++number);
        TiXmlElement* block = new TiXmlElement(blockName.c_str());
        windowNode.LinkEndChild(block);
        TiXmlElement* windowPara = new TiXmlElement("WindowPara");
        block->LinkEndChild(windowPara);
        WriteIntElement(windowPara, "TypeOfWindow", group);
        GetHandler(group)->WriteWindow(index, *block, *windowPara);
    }
}

void CTaskWindowBlocks::ReadWindows(ITaskFileHost& host, const TiXmlElement& windowNode,
                                    CTaskFile& taskFile) const
{
    host.SetTaskLoading(true);
    // Without the element (files of before) the last window is the active one.
    const int activeBlock = ReadIntElement(&windowNode, ActiveWindowElement, 0);
    int blockNumber = 0;
    for (const TiXmlElement* block = windowNode.FirstChildElement(); block; block = block->NextSiblingElement())
    {
        if (!IsWindowBlockName(block->Value()))
            continue;
        const int index = ReadWindow(host, *block, taskFile);
        if (++blockNumber == activeBlock && index >= 0)
            taskFile.MarkWindowActive(index);
    }
}

int CTaskWindowBlocks::ReadWindow(ITaskFileHost& host, const TiXmlElement& block, CTaskFile& taskFile) const
{
    STaskWindowBlock parts;
    parts.WindowPara = block.FirstChildElement("WindowPara");
    parts.MeasurementPara = block.FirstChildElement("MeasurementPara");
    if (!parts.WindowPara || !parts.MeasurementPara)
        return -1;
    const TiXmlElement* type = parts.WindowPara->FirstChildElement("TypeOfWindow");
    if (!type || !type->GetText())
        return -1;
    parts.TypeOfWindow = ReadIntElement(parts.WindowPara, "TypeOfWindow", 0);
    ITaskWindowBlockHandler* handler = GetHandler(parts.TypeOfWindow);
    if (!handler)
        return -1;
    parts.MathDialogPara = block.FirstChildElement("MathDialogPara");
    parts.DisplayConfigPara = block.FirstChildElement("DisplayConfigPara");
    parts.RecorderPara = block.FirstChildElement("RecorderPara");

    const int index = handler->ReadWindow(parts, taskFile);
    if (index < 0 || index >= host.GetMeasWindowCount())
        return -1;
    if (ReadBoolElement(parts.WindowPara, "IsMaximized", false))
        taskFile.MarkWindowMaximized(index);
    host.UpdateWindowMenuState();
    if (parts.TypeOfWindow == GroupOther && parts.RecorderPara && KeepsRecorderTracks(host.GetMeasWindowKind(index)))
    {
        const std::vector<STaskRecorderTrack> tracks = ReadRecorderTracks(parts.RecorderPara);
        if (!tracks.empty())
            handler->RestoreRecorderTracks(index, tracks);
    }
    return index;
}

void CTaskWindowBlocks::FinishWindows(ITaskFileHost& host) const
{
    for (int index = 0; index < host.GetMeasWindowCount(); ++index)
    {
        if (ITaskWindowBlockHandler* handler = GetHandler(host.GetMeasWindowGroup(index)))
            handler->FinishWindowLoad(index);
    }
}

void CTaskWindowBlocks::MarkWindowsPending(ITaskFileHost& host) const
{
    for (int index = 0; index < host.GetMeasWindowCount(); ++index)
    {
        if (ITaskWindowBlockHandler* handler = GetHandler(host.GetMeasWindowGroup(index)))
            handler->MarkWindowPending(index);
    }
}

std::vector<STaskRecorderTrack> ReadRecorderTracks(const TiXmlElement* recorderPara)
{
    std::vector<STaskRecorderTrack> tracks;
    if (!recorderPara)
        return tracks;
    for (const TiXmlElement* track = recorderPara->FirstChildElement("RecorderTrack");
         track && tracks.size() < static_cast<size_t>(CTaskWindowBlocks::MaxRecorderTracks);
         track = track->NextSiblingElement("RecorderTrack"))
    {
        STaskRecorderTrack entry;
        entry.SourceName = ReadStringElement(track, "SourceName", wxString());
        entry.SourceUnit = ReadStringElement(track, "SourceUnit", wxString());
        entry.SourcePanel = ReadIntElement(track, "SourcePanel", 0);
        tracks.push_back(entry);
    }
    return tracks;
}
