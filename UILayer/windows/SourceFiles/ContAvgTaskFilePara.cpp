/*
 * Saves numerical measurement windows as task-file XML and builds them again from it. A window is
 * addressed by its index in the main frame's list, which WindowAt turns into a frame or null.
 * Writing fills the window's own element and then sections beside it in the block. Reading creates
 * the frame, fits the stored rectangle to the space available, loads the settings and returns the
 * index that the later steps (showing, marking as pending, restarting recordings) take. Both
 * directions call the window's UpdateConfigEntities and ApplyConfig; the persistence object handed
 * over carries the data.
 */
#include "ContAvgTaskFilePara.h"

#include "ConfigPersistence.h"
#include "DisplayConfigPersistence.h"
#include "LLChannelManager.h"
#include "MeasWindowEvents.h"
#include "MeasWindowList.h"
#include "RecordingTrack.h"
#include "SynchronizedSheet.h"
#include "TaskFile.h"
#include "TaskFileValues.h"
#include "UIMainFrame.h"
#include "UINumericalMeasurementFrame.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>

namespace
{
// A range test on the enumerators: a kind placed between these two counts as numeric, one placed
// outside is refused when a file is read.
bool IsNumericWindowKind(int kind)
{
    return kind >= MEAS_WINDOW_CONTINUOUS && kind <= MEAS_WINDOW_STATISTICS;
}

const char* const SlotTableName = "Timeslots";
} // namespace

// Looks at the first "SheetFloat" child only, and at its first attribute only: unless that is
// "sheet" with the slot table's name, the result is null and the table keeps its cells.
std::unique_ptr<CFloatingCellPara> CContAvgTaskFilePara::ReadSlotTableCells(const TiXmlElement& windowPara)
{
    const TiXmlElement* sheetFloat = windowPara.FirstChildElement("SheetFloat");
    const TiXmlAttribute* sheet = sheetFloat ? sheetFloat->FirstAttribute() : nullptr;
    if (!sheet || std::strcmp(sheet->Name(), "sheet") != 0 || std::strcmp(sheet->Value(), SlotTableName) != 0)
        return nullptr;
    return CTaskFilePara::ReadFloatingCells(sheetFloat);
}

// Size is settled before position, because the largest allowed x is the area width minus the
// fitted width. In an area 800 wide (minimum below 300), a stored width of 300 at x 700 moves to x
// 500, and a stored width of 1000 becomes 800 at x 0.
wxRect CContAvgTaskFilePara::FitIntoClientArea(const wxRect& stored, const wxSize& clientArea)
{
    // Raising the area to the minimum size keeps each upper bound at or above its lower one.
    // std::clamp is undefined otherwise, for instance while the main frame is tiny.
    const int areaWidth = std::max(clientArea.GetWidth(), MinWindowWidth);
    const int areaHeight = std::max(clientArea.GetHeight(), MinWindowHeight);
    wxRect fitted;
    fitted.width = std::clamp(stored.width, MinWindowWidth, areaWidth);
    fitted.height = std::clamp(stored.height, MinWindowHeight, areaHeight);
    fitted.x = std::clamp(stored.x, 0, areaWidth - fitted.width);
    fitted.y = std::clamp(stored.y, 0, areaHeight - fitted.height);
    return fitted;
}

// Null for an index outside the list (including the -1 of a failed read), for a missing record and
// for a window of another class, so callers need just one test.
CUINumericalMeasurementFrame* CContAvgTaskFilePara::WindowAt(int index) const
{
    const CMeasWindowData* record =
        index >= 0 && static_cast<size_t>(index) < m_frame.GetMeasWindowCount()
            ? m_frame.GetMeasWindowRecord(static_cast<size_t>(index))
            : nullptr;
    return record ? dynamic_cast<CUINumericalMeasurementFrame*>(record->GetWindow()) : nullptr;
}

// Linear search by address; a null record ends the loop at once and gives -1.
int CContAvgTaskFilePara::IndexOf(const CMeasWindowData* record) const
{
    for (size_t index = 0; record && index < m_frame.GetMeasWindowCount(); ++index)
    {
        if (m_frame.GetMeasWindowRecord(index) == record)
            return static_cast<int>(index);
    }
    return -1;
}

const CChannelList* CContAvgTaskFilePara::GetChannels() const
{
    CLLChannelManager* manager = m_frame.GetChannelManager();
    return manager ? manager->GetChannelList() : nullptr;
}

// --- Writing ---

void CContAvgTaskFilePara::WriteWindow(int index, TiXmlElement& block, TiXmlElement& windowPara)
{
    CUINumericalMeasurementFrame* window = WindowAt(index);
    if (!window)
        return;
    // ReadWindowPara decides by this value whether it creates a window at all.
    WriteIntElement(&windowPara, "TypeOfMeas", window->GetWindowType());
    WriteWindowPosition(*window, windowPara);
    WriteBoolElement(&windowPara, "IsMaximized", window->IsMaximized());
    // Only a window that has a slot table gets this element. The release hands the element over to
    // the XML tree, which deletes it with its parent.
    if (wxSynchronizedSheet* table = window->GetSlotTable())
        windowPara.LinkEndChild(WriteFloatingCells(wxString::FromAscii(SlotTableName), table->GetFloatingCells()).release());

    TiXmlElement* measurementPara = AppendElement(block, "MeasurementPara");
    TiXmlElement* mathDialogPara = AppendElement(block, "MathDialogPara");
    TiXmlElement* displayConfigPara = AppendElement(block, "DisplayConfigPara");
    TiXmlElement* recorderPara = AppendElement(block, "RecorderPara");
    // The recorder choices come from the window directly, not through a persistence object.
    WriteRecorderTracks(*window, *recorderPara);

    CConfigPersistence measurements(*measurementPara, *mathDialogPara, GetChannels());
    window->UpdateConfigEntities(measurements);
    // Two non-const elements select the writing constructor; a const one would select the loading
    // constructor. The block itself is passed as the second node, so the window's state lands
    // beside the sections, where ReadWindowConfig finds it through the parent.
    CDisplayConfigPersistence display(*displayConfigPara, block);
    window->ApplyConfig(display);
}

void CContAvgTaskFilePara::WriteWindowPosition(CUINumericalMeasurementFrame& window, TiXmlElement& windowPara) const
{
    // A minimised or maximised window keeps the rectangle it had before
    // (its current one when it never had another).
    const bool minimized = window.IsIconized();
    // The normal rectangle counts only when both its sides are positive. A maximised window with a
    // normal size of 400 by 300 stores 400 by 300, so a later restore does not start from the
    // maximised size.
    const bool kept = (minimized || window.IsMaximized()) && window.GetNormalSize().GetWidth() > 0 &&
                      window.GetNormalSize().GetHeight() > 0;
    const wxPoint position = kept ? window.GetNormalPosition() : window.GetPosition();
    const wxSize size = kept ? window.GetNormalSize() : window.GetSize();
    WriteBoolElement(&windowPara, "WindowMinimizedFlag", minimized);
    WriteIntElement(&windowPara, "TopPos", position.y);
    WriteIntElement(&windowPara, "LeftPos", position.x);
    WriteIntElement(&windowPara, "Height", size.GetHeight());
    WriteIntElement(&windowPara, "Width", size.GetWidth());
}

void CContAvgTaskFilePara::WriteRecorderTracks(CUINumericalMeasurementFrame& window, TiXmlElement& recorderPara) const
{
    for (int index = 0; index < CUINumericalMeasurementFrame::MAX_MEASUREMENTS; ++index)
    {
        STaskRecorderTrack choice;
        // Slots without a choice write nothing, and RecPanel keeps the slot's index: choices in
        // slots 0 and 2 give two elements with RecPanel 0 and 2.
        if (!window.GetRecorderChoice(index, choice))
            continue;
        TiXmlElement* element = AppendElement(recorderPara, "RecorderTrack");
        WriteTextElement(element, "SourceName", choice.SourceName);
        WriteTextElement(element, "SourceUnit", choice.SourceUnit);
        WriteIntElement(element, "SourcePanel", choice.SourcePanel);
        WriteIntElement(element, "RecPanel", index);
    }
}

// --- Reading ---

int CContAvgTaskFilePara::ReadWindow(const STaskWindowBlock& block, CTaskFile& taskFile)
{
    const CMeasWindowData* record = nullptr;
    // The record comes back beside the window because IndexOf searches the main frame's list by
    // record.
    CUINumericalMeasurementFrame* window = ReadWindowPara(*block.WindowPara, taskFile, &record);
    if (!window)
        return -1;
    ReadWindowConfig(*window, block);
    return IndexOf(record);
}

// Returns null when the kind is not numeric or no numerical frame results; the record is set only
// on success.
CUINumericalMeasurementFrame* CContAvgTaskFilePara::ReadWindowPara(const TiXmlElement& windowPara,
                                                                    CTaskFile& taskFile,
                                                                    const CMeasWindowData** record)
{
    const int kind = ReadIntElement(&windowPara, "TypeOfMeas", 0);
    const bool minimized = ReadBoolElement(&windowPara, "WindowMinimizedFlag", false);
    const int top = ReadIntElement(&windowPara, "TopPos", 0);
    const int left = ReadIntElement(&windowPara, "LeftPos", 0);
    const int height = ReadIntElement(&windowPara, "Height", 100);
    const int width = ReadIntElement(&windowPara, "Width", 100);
    // Set before the kind is tested, so a block that creates no window here still passes its flag
    // to the task file.
    taskFile.SetMaximized(ReadBoolElement(&windowPara, "IsMaximized", false));
    // These blocks make only the kinds they can fill (a trace window has
    // its own block).
    if (!IsNumericWindowKind(kind))
        return nullptr;
    // Floating cells are looked up for a time-slot window only; for other kinds the pointer stays
    // null and the restore below is skipped.
    const std::unique_ptr<CFloatingCellPara> cells =
        kind == MEAS_WINDOW_TIMESLOT ? ReadSlotTableCells(windowPara) : nullptr;

    const CMeasWindowData* created = m_frame.NewMeasurementFrame(static_cast<unsigned>(kind));
    auto* window = created ? dynamic_cast<CUINumericalMeasurementFrame*>(created->GetWindow()) : nullptr;
    if (!window)
        return nullptr;
    *record = created;
    const wxWindow* client = m_frame.GetClientWindow();
    // The stored rectangle may come from a larger main window, so it is fitted to the present
    // client area. Without a client window, the main frame's own client size is used.
    const wxRect rect =
        FitIntoClientArea(wxRect(left, top, width, height), client ? client->GetClientSize() : m_frame.GetClientSize());
    window->SetSize(rect.GetSize());
    window->Move(rect.GetPosition());
    if (wxSynchronizedSheet* table = cells ? window->GetSlotTable() : nullptr)
        table->RestoreFloatingCells(cells.get());
    // Minimised last, so that the size and position set above belong to the normal window and are
    // there when it is restored.
    if (minimized)
        window->Iconize(true);
    return window;
}

// The block must have a MeasurementPara, which is dereferenced without a test. DisplayConfigPara
// may be null; the window then keeps its display settings.
void CContAvgTaskFilePara::ReadWindowConfig(CUINumericalMeasurementFrame& window, const STaskWindowBlock& block) const
{
    CConfigPersistence measurements(*block.MeasurementPara, block.MathDialogPara, GetChannels());
    window.UpdateConfigEntities(measurements);
    if (!block.DisplayConfigPara)
        return;
    // The window's state elements are siblings of DisplayConfigPara, so its parent serves as the
    // window node. ToElement gives null when that parent is no element, such as the document.
    const TiXmlElement* blockElement = block.DisplayConfigPara->Parent() ? block.DisplayConfigPara->Parent()->ToElement() : nullptr;
    if (!blockElement)
        return;
    CDisplayConfigPersistence display(*block.DisplayConfigPara, *blockElement);
    window.ApplyConfig(display);
}

void CContAvgTaskFilePara::FinishWindowLoad(int index)
{
    if (CUINumericalMeasurementFrame* window = WindowAt(index))
        window->Show();
}

void CContAvgTaskFilePara::MarkWindowPending(int index)
{
    // A window just read from the file has started nothing, so there is
    // nothing to stop: its title tells that it waits for its activation.
    if (CUINumericalMeasurementFrame* window = WindowAt(index))
        window->SetTitlePending(true);
}

void CContAvgTaskFilePara::RestoreRecorderTracks(int index, const std::vector<STaskRecorderTrack>& tracks)
{
    CUINumericalMeasurementFrame* window = WindowAt(index);
    if (!window)
        return;
    // A request for a value already recorded would end its recording: each
    // value is asked for once, and a window records at most four.
    std::set<std::pair<wxString, int>> requested;
    for (const STaskRecorderTrack& track : tracks)
    {
        // Only accepted tracks count towards the limit: emplace stands last in the condition
        // below, so a track refused by an earlier test never enters the set. The key is name and
        // panel, so a second track differing only in unit is dropped.
        if (requested.size() >= CUINumericalMeasurementFrame::MAX_MEASUREMENTS)
            break;
        // "|" separates name and unit in the request.
        if (track.SourcePanel < 0 || track.SourcePanel >= window->GetMeasurementCount() || track.SourceName.empty() ||
            track.SourceName.Contains(wxS("|")) || !requested.emplace(track.SourceName, track.SourcePanel).second)
            continue;
        auto* request = new wxCommandEvent(wxEVT_BUTTON, NOTIFY_WINDOW_START_RECORDING);
        // For a SourceName of "Power" and a SourceUnit of "dBm" the request carries "Power|dBm".
        request->SetString(track.SourceName + wxS("|") + track.SourceUnit);
        request->SetInt(track.SourcePanel);
        request->SetExtraLong(CUINumericalMeasurementFrame::RECORDING_REQUEST_OF_TASK_FILE);
        // QueueEvent takes ownership of the event and returns at once; the window handles the
        // requests later from the event loop, so nothing is recording yet when this method ends.
        window->GetEventHandler()->QueueEvent(request);
    }
}
