// Rebuilding the set-up from a task file.
#include "TaskFile.h"

#include "ChannelList.h"
#include "ColourScheme.h"
#include "FatalErrorHook.h"
#include "GlobalConfig.h"
#include "SensorText.h"
#include "TaskFileGlobals.h"
#include "TaskFileHost.h"
#include "TaskFileInput.h"
#include "TaskFileValues.h"
#include "TaskWindowBlocks.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <new>
#include <strings.h>

namespace
{
// Upper and lower case are equal here, so "globals" is taken for "Globals".
bool IsNamed(const TiXmlElement& element, const char* name)
{
    return strcasecmp(element.Value(), name) == 0;
}

const TiXmlElement* FindTopLevel(const TiXmlDocument& document, const char* name)
{
    for (const TiXmlElement* element = document.FirstChildElement(); element;
         element = element->NextSiblingElement())
    {
        if (IsNamed(*element, name))
            return element;
    }
    return nullptr;
}

// Looked up by name, so the version may stand anywhere at the top level. A file without one counts
// as version 0.0.
double ReadVersion(const TiXmlDocument& document)
{
    const TiXmlElement* version = FindTopLevel(document, "Version");
    return ParseTaskDouble(version ? version->GetText() : nullptr, 0.0);
}
} // namespace

// Whatever can refuse the file comes before the windows are closed, so a refused file leaves the
// present set-up as it was and changes only m_failure and m_refusedAsOld. After that point nothing
// turns the load down: sections the file lacks are simply not applied.
int CTaskFile::Load(const wxString& path, ITaskFileHost& host)
{
    try
    {
        std::string text;
        TiXmlDocument document;
        m_refusedAsOld = false;
        // Parsing runs only if reading succeeded, so m_failure holds the cause of the step that
        // failed.
        if (!ReadTaskFileText(path, text, m_failure) || !ParseTaskText(text, document, m_failure))
            return TASK_FILE_FAILED;
        if (RefuseOldVersion(document))
            return TASK_FILE_FAILED;
        host.CloseAllMeasWindows();
        // A file need not state its layout, so these are reset first; otherwise the tiling,
        // maximised windows or active window of an earlier load would be applied to this one. An
        // active window of -1 means none is named.
        m_tiled = false;
        m_maximizedWindows.clear();
        m_activeWindow = -1;
        ReadTopLevel(host, document);
        FinishLoad(host);
    }
    catch (const std::bad_alloc&)
    {
        CFatalErrorHook::RaiseFatalError(CFatalErrorHook::AllocationFailed);
    }
    return TASK_FILE_OK;
}

bool CTaskFile::RefuseOldVersion(const TiXmlDocument& document)
{
    // Strictly older only: a file of exactly OldestVersion is read. The result is also kept in the
    // member, which tells this refusal from a file that could not be read or parsed.
    m_refusedAsOld = OldestVersion > ReadVersion(document);
    if (m_refusedAsOld)
        m_failure = wxString::Format(wxS("Older than version %s, the oldest this program reads"), Version);
    return m_refusedAsOld;
}

// Sections take effect in the order of the file, and of a repeated single value the last one
// stands. Names that match no branch, Version and CRC among them, are passed over.
void CTaskFile::ReadTopLevel(ITaskFileHost& host, const TiXmlDocument& document)
{
    for (const TiXmlElement* element = document.FirstChildElement(); element;
         element = element->NextSiblingElement())
    {
        // Null when the element is empty or starts with a child element, so branches that need a
        // value test it first.
        const char* text = element->GetText();
        if (IsNamed(*element, "ChannelAssignmentNode"))
            ReadChannelAssignment(host, *element);
        else if (IsNamed(*element, "MeasurementWindowNode"))
            host.GetWindowBlocks().ReadWindows(host, *element, *this);
        else if (IsNamed(*element, "Globals"))
        {
            if (CGlobalConfig* config = host.GetGlobalConfig())
                ReadGlobalsElement(element, *config);
        }
        // An empty element (never written) changes nothing.
        else if (IsNamed(*element, "GlobalStartFlag") && text)
            host.SetMeasuring(ParseTaskInt(text, 0) != 0);
        else if (IsNamed(*element, "FrequencyGlobal") && text)
        {
            // NaN marks text that is no number. The check below rejects it together with
            // infinities, and the present frequency stays.
            const double frequency = ParseTaskDouble(text, std::numeric_limits<double>::quiet_NaN());
            if (std::isfinite(frequency))
                CFrequencySettings::FrequencyGlobal = frequency;
        }
        else if (IsNamed(*element, "FrequencyIsGlobal") && text)
            CFrequencySettings::FrequencyIsGlobal = ParseTaskInt(text, 0) != 0;
        else if (IsNamed(*element, "MasterTrigger"))
        {
            // An empty name becomes "None", the word BuildDocument writes when there is no
            // configuration.
            const wxString name = DecodeTaskText(text);
            host.SetMasterTriggerChannel(name.empty() ? wxString(wxS("None")) : name);
        }
        else if (IsNamed(*element, "WindowArrangement"))
            m_tiled = text && strcasecmp(text, "Tiled") == 0;
        else if (IsNamed(*element, "Color"))
            ReadColours(host, *element);
    }
}

void CTaskFile::ReadColours(ITaskFileHost& host, const TiXmlElement& colours)
{
    for (int id = 0; id < CColourScheme::COLOUR_COUNT; ++id)
    {
        // The present colour is the default, so a scheme colour the file does not name stays as it
        // is.
        const wxColour colour = ReadColourElement(&colours, CColourScheme::GetColourName(id).utf8_str(),
                                                  ColourToTaskText(host.GetSchemeColour(id)));
        if (colour.IsOk())
            host.SetSchemeColour(id, colour);
    }
    // Held by reference so that the assignments below reach the host's own colours.
    CColourScheme::CustomColours& custom = host.GetCustomColours();
    for (std::size_t i = 0; i < custom.size(); ++i)
    {
        char name[24];
        std::snprintf(name, sizeof(name), "CustomColor%02d", static_cast<int>(i + 1));
        // Unlike the scheme colours, these default to white, so a colour the file does not name is
        // not carried over from the set-up before.
        const wxColour colour = ReadColourElement(&colours, name, wxS("white"));
        if (colour.IsOk())
            custom[i] = colour;
    }
}

// Needs the channel assignment already read, since it takes the names and correction settings from
// the nodes. Absent sensors are not reported on.
void CTaskFile::ReportCorrectionFiles(ITaskFileHost& host)
{
    CChannelList* list = host.GetTaskChannelList();
    if (!list)
        return;
    // A file that cannot be found leaves the channel's correction off; a
    // frequency outside a file's range takes its nearest row's value.
    for (CChannelNode* node = list->GetFirstConnectedNode(); node; node = node->GetNextConnectedNode())
    {
        const wxString name = SensorTextToString(node->Settings.ChannelName.Get().c_str());
        node->Settings.RfPath.ReportMissingFiles(name);
        node->Settings.RfPath.ReportFrequencyOutsideFiles(name);
    }
}

// Runs once all sections are read, because tiling, maximising and the active window refer to
// windows by index and need them all to exist, wherever the file states them.
void CTaskFile::FinishLoad(ITaskFileHost& host)
{
    host.UpdateChannelDependentControls();
    const CTaskWindowBlocks& blocks = host.GetWindowBlocks();
    blocks.FinishWindows(host);

    // Holds at most MaxNotifiedChannels names; connected channels beyond that are left out.
    // Without a channel list the host is still called, with no names.
    wxArrayString names;
    if (CChannelList* list = host.GetTaskChannelList())
    {
        for (CChannelNode* node = list->GetFirstConnectedNode();
             node && static_cast<int>(names.size()) < MaxNotifiedChannels; node = node->GetNextConnectedNode())
            names.Add(SensorTextToString(node->Settings.ChannelName.Get().c_str()));
    }
    host.NotifyOnTriggerLevelChange(names);
    ReportCorrectionFiles(host);
    host.UpdateWindowMenu();
    host.UpdateStartStopControls();

    // Ends the loading state before the steps below; moved further down, they would run while the
    // host still counts as loading.
    host.SetTaskLoading(false);
    host.RefreshMeasWindowColours();
    blocks.MarkWindowsPending(host);

    const int count = host.GetMeasWindowCount();
    // With three windows an index of 1 is kept, while -1 or 5 gives 2, the last one. Without
    // windows the result is -1, and no window is activated below.
    const int active = m_activeWindow >= 0 && m_activeWindow < count ? m_activeWindow : count - 1;
    for (int index = 0; index < count; ++index)
    {
        // The active window is skipped for activation only; its maximised flag is still applied in
        // this pass.
        if (index != active)
            host.ActivateMeasWindow(index, false);
        // Each window as its block had it: a window maximised after another
        // one's flag would be written as maximised by the next save.
        if (m_maximizedWindows.count(index) != 0)
            host.MaximizeMeasWindow(index);
    }
    // The active one last, wherever its tab is.
    if (active >= 0)
        host.ActivateMeasWindow(active, true);
    // Tiling comes after the loop so that it arranges the windows last, and it is skipped when
    // there are none.
    if (m_tiled && count > 0)
        host.TileMeasWindows();
    host.RefreshChannelFrequencies();
}
