// One creator per measurement-window kind. The main window builds every
// measurement window through its factory; a kind without a creator opens
// nothing.
//
// Registration is explicit: RegisterMeasWindowKinds (MeasWindowKindRegistry
// .cpp) registers the creator of every kind the program has, and the main
// window calls it once while it is built. A new window kind adds one line
// there, for example
//
//   factory.Register(MEAS_WINDOW_CONTINUOUS, &CreateContinuousNumericalWindow);
//
// with a creator of the form
//
//   IMeasWindow* CreateContinuousNumericalWindow(const SMeasWindowParams& params)
//   {
//       return new CUIContinuousNumericalFrame(params.Parent, params.Id, params.Title,
//                                              params.Position, params.Size, params.Kind);
//   }
//
// (never a static registration object: the program is a static library, and
// the linker drops objects nothing refers to). Tests register stand-in
// windows on the main window's factory (CUIMainFrame::GetMeasWindowFactory).
//
// GUI thread only.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>
#include <map>

class CUIMainFrame;
class IMeasWindow;

// What the main window hands a creator.
struct SMeasWindowParams
{
    CUIMainFrame* Parent = nullptr;
    int Kind = 0;
    // "Trace Window 1", "Continuous Window 2", ...
    wxString Title;
    // MEAS_WINDOW_ID_TRACE or MEAS_WINDOW_ID_NUMERIC.
    int Id = -1;
    wxPoint Position = wxDefaultPosition;
    // The kind's initial size (MeasWindowInitialSize).
    wxSize Size = wxDefaultSize;
};

// Builds the window as a child of the parent's client area; null when it
// cannot be built.
using MeasWindowCreator = std::function<IMeasWindow*(const SMeasWindowParams& params)>;

class CMeasWindowFactory
{
public:
    // Sets (or, with an empty creator, removes) the creator of a kind.
    void Register(int kind, MeasWindowCreator creator);
    bool HasCreator(int kind) const;
    // The new window, or null when the kind has no creator or its creator
    // failed.
    IMeasWindow* Create(const SMeasWindowParams& params) const;

private:
    std::map<int, MeasWindowCreator> m_creators;
};

// Registers the creators of every window kind the program has.
void RegisterMeasWindowKinds(CMeasWindowFactory& factory);
// Registers the task-file block handlers of every window group with the
// main window's task files.
void RegisterMeasWindowTaskBlocks(CUIMainFrame& frame);
