// The task file's handler of window group 1: writes a trace window into its
// block ("WindowPara" with position, layout and the result tables' floating
// cells; "MeasurementPara" with the four feeds; "DisplayConfigPara" with the
// diagram; "MathDialogPara" with the math channels; then the trigger marks,
// axis references, marker list, trigger mode, trigger bars, display flags
// directly in the block) and rebuilds a window from such a block.
//
// Feeds are bound by the serial number and type of their sensor, not by
// channel name. GUI thread only.
#pragma once

#include "FloatingCellPara.h"
#include "TaskWindowBlocks.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <memory>

class CChannelNode;
class CLLChannelManager;
class CUIMainFrame;
class CUITraceConfigDlgEntity;
class CUITraceMathDlgEntity;
class CUITraceFrame;
class TiXmlElement;
class TiXmlNode;

class CTraceTaskFilePara : public ITaskWindowBlockHandler
{
public:
    // The names of the four result tables in "SheetFloat", in writing order.
    static const wxChar* const SheetNames[4];

    explicit CTraceTaskFilePara(CUIMainFrame& frame) : m_frame(frame) {}

    void WriteWindow(int index, TiXmlElement& block, TiXmlElement& windowPara) override;
    int ReadWindow(const STaskWindowBlock& block, CTaskFile& taskFile) override;
    void FinishWindowLoad(int index) override;
    void MarkWindowPending(int index) override;

    // The block of a window; windowPara already holds "TypeOfWindow".
    static void WriteBlock(CUITraceFrame& window, CLLChannelManager* manager, TiXmlElement& block,
                           TiXmlElement& windowPara);
    // The window-level layout of "WindowPara" on a new window; returns the
    // "IsMaximized" flag.
    static bool ReadWindowPara(CUITraceFrame& window, const TiXmlElement& windowPara, const wxSize& clientArea);
    // The feeds, diagram, math channels and the elements directly in the
    // block (read from "MathDialogPara"'s parent, or from the block itself
    // when that element is missing).
    static void ReadWindowConfig(CUITraceFrame& window, CLLChannelManager* manager, const STaskWindowBlock& block);

private:
    CUITraceFrame* WindowAt(int index) const;

    CUIMainFrame& m_frame;
};

// The element a save writes of a trace feed ("MeasTrace<n>"), with the
// "SelectedChannel" text given (serial number, comma, sensor type; empty for
// none), less the keys the feed keeps of an absent sensor.
void WriteTraceFeedElement(TiXmlElement& element, const CUITraceConfigDlgEntity& feed,
                           const wxString& selection);

// What a load reads of a feed element whose sensor is connected (the node,
// whose settings channel name is `channel`): the feed's values, bound to
// the channel; Average where the sensor measures no other measurand.
void ReadBoundTraceFeed(const TiXmlElement& element, const CChannelNode& node, const wxString& channel,
                        CUITraceConfigDlgEntity& feed);

// The element a save writes of a math channel ("MeasTrace<n>" of
// "MathDialogPara"), less the keys it keeps of an absent sensor, and what a
// load reads of it.
void WriteTraceMathElement(TiXmlElement& element, const CUITraceMathDlgEntity& math);
void ReadTraceMathElement(const TiXmlElement& element, CUITraceMathDlgEntity& math);

// Makes the handler known to the main window's task files.
void RegisterTraceTaskBlocks(CUIMainFrame& frame);
