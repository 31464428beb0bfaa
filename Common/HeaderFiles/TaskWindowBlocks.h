// The measurement-window blocks of a task file ("MeasWindow%d" inside
// "MeasurementWindowNode") and the handlers that write, read and finish the
// windows of one group each: group 1 for trace windows, group 4 for every
// other kind. The task file knows a window only by its index in the host's
// window list; the handler of its group does everything with the window
// itself.
//
// A block holds "WindowPara" (first "TypeOfWindow", 1 or 4, then the kind's
// position, size and layout), "MeasurementPara", "MathDialogPara",
// "DisplayConfigPara" and "RecorderPara" (recorder tracks of a numeric
// window).
//
// GUI thread only.
#pragma once

#include <wx/string.h>

#include <map>
#include <memory>
#include <vector>

class CTaskFile;
class ITaskFileHost;
class TiXmlElement;

// One recorder track of a block's "RecorderPara".
struct STaskRecorderTrack
{
    wxString SourceName;
    wxString SourceUnit;
    // Measurement (result panel) the value belongs to.
    int SourcePanel = 0;
};

// The parts of one window block as the reader hands them to a handler.
struct STaskWindowBlock
{
    int TypeOfWindow = 0;
    const TiXmlElement* WindowPara = nullptr;      // never null
    const TiXmlElement* MeasurementPara = nullptr; // never null
    const TiXmlElement* MathDialogPara = nullptr;
    const TiXmlElement* DisplayConfigPara = nullptr;
    const TiXmlElement* RecorderPara = nullptr;
};

class ITaskWindowBlockHandler
{
public:
    virtual ~ITaskWindowBlockHandler() = default;

    // Writes the window at the index into its block: windowPara already
    // holds "TypeOfWindow"; the handler appends the rest of "WindowPara" and
    // the block's other elements.
    virtual void WriteWindow(int index, TiXmlElement& block, TiXmlElement& windowPara) = 0;
    // Creates a window of the block (through the main window) and reads its
    // parameters; sets the task file's maximise flag from the block. Returns
    // the new window's index in the host's list, or -1 when none was made.
    virtual int ReadWindow(const STaskWindowBlock& block, CTaskFile& taskFile) = 0;
    // After all blocks were read: the window is finished and shown.
    virtual void FinishWindowLoad(int index) = 0;
    // The window is marked pending (not the active one).
    virtual void MarkWindowPending(int index) = 0;
    // Starts recording the tracks the window has results for (numeric
    // windows of kinds 2 to 5 only).
    virtual void RestoreRecorderTracks(int index, const std::vector<STaskRecorderTrack>& tracks) {}
};

class CTaskWindowBlocks
{
public:
    // Most recorder tracks read from one block.
    static constexpr int MaxRecorderTracks = 64;

    // Sets (or, with null, removes) the handler of a group.
    void Register(int group, std::unique_ptr<ITaskWindowBlockHandler> handler);
    ITaskWindowBlockHandler* GetHandler(int group) const;

    // Appends "NoOfMeasurementWindow", "ActiveMeasWindow" (the number of the
    // active window's block, when that is not the last block) and one block
    // per window of a group with a handler, numbered from 1 in the order of
    // the windows' tabs.
    void WriteWindows(ITaskFileHost& host, TiXmlElement& windowNode) const;
    // Reads every child whose name begins with "MeasWindow" (any case), in
    // document order, so that the windows' tabs come back in their order;
    // marks the window of "ActiveMeasWindow" as the one the load activates.
    void ReadWindows(ITaskFileHost& host, const TiXmlElement& windowNode, CTaskFile& taskFile) const;
    // Load steps after all blocks were read, in window-list order.
    void FinishWindows(ITaskFileHost& host) const;
    void MarkWindowsPending(ITaskFileHost& host) const;

private:
    // The new window's index in the host's list, or -1.
    int ReadWindow(ITaskFileHost& host, const TiXmlElement& block, CTaskFile& taskFile) const;

    std::map<int, std::unique_ptr<ITaskWindowBlockHandler>> m_handlers;
};

// The recorder tracks of a "RecorderPara" element (null: none), at most
// CTaskWindowBlocks::MaxRecorderTracks.
std::vector<STaskRecorderTrack> ReadRecorderTracks(const TiXmlElement* recorderPara);
