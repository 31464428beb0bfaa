// The task file's block of every measurement window that is not a trace
// window (group 4: continuous average, burst average, gated, time slot and
// statistics): kind and placement in "WindowPara" (with the floating cells
// of a time-slot window's slot table), the measurement configuration through
// CConfigPersistence, the display configuration and window state through
// CDisplayConfigPersistence, and the recorder tracks.
//
// Registered on the main window's task-file window blocks; GUI thread only.
#pragma once

#include "TaskFilePara.h"
#include "TaskWindowBlocks.h"

#include <wx/gdicmn.h>

class CChannelList;
class CMeasWindowData;
class CUIMainFrame;
class CUINumericalMeasurementFrame;

class CContAvgTaskFilePara : public CTaskFilePara, public ITaskWindowBlockHandler
{
public:
    // Smallest window a block restores.
    static constexpr int MinWindowWidth = 100;
    static constexpr int MinWindowHeight = 100;

    explicit CContAvgTaskFilePara(CUIMainFrame& frame) : m_frame(frame) {}

    void WriteWindow(int index, TiXmlElement& block, TiXmlElement& windowPara) override;
    // A block whose "TypeOfMeas" is not 2 to 6 creates no window.
    int ReadWindow(const STaskWindowBlock& block, CTaskFile& taskFile) override;
    void FinishWindowLoad(int index) override;
    void MarkWindowPending(int index) override;
    // Tracks of a measurement 0 to 3 whose source name holds no "|" are
    // queued to the window as recording requests (12122).
    void RestoreRecorderTracks(int index, const std::vector<STaskRecorderTrack>& tracks) override;

    // The stored rectangle made to fit the client area: at least the
    // minimum size, at most the area, and moved into it.
    static wxRect FitIntoClientArea(const wxRect& stored, const wxSize& clientArea);
    // The slot table's floating cells of a "WindowPara": from its first
    // "SheetFloat", when that names the table ("Timeslots") by its first
    // attribute "sheet"; null otherwise.
    static std::unique_ptr<CFloatingCellPara> ReadSlotTableCells(const TiXmlElement& windowPara);

private:
    CUINumericalMeasurementFrame* WindowAt(int index) const;
    int IndexOf(const CMeasWindowData* record) const;
    const CChannelList* GetChannels() const;
    void WriteWindowPosition(CUINumericalMeasurementFrame& window, TiXmlElement& windowPara) const;
    void WriteRecorderTracks(CUINumericalMeasurementFrame& window, TiXmlElement& recorderPara) const;
    // Creates the window of the block's kind and places it; null when none.
    CUINumericalMeasurementFrame* ReadWindowPara(const TiXmlElement& windowPara, CTaskFile& taskFile,
                                                 const CMeasWindowData** record);
    void ReadWindowConfig(CUINumericalMeasurementFrame& window, const STaskWindowBlock& block) const;

    CUIMainFrame& m_frame;
};
