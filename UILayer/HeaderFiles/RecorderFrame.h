// The recorder window of a numerical measurement window: a floating frame
// that the window creates hidden and the Data Recorder command shows and
// hides. Recording itself (tracks, the recording thread, the plots) is built
// on this class; until then it is an empty frame whose recording operations
// do nothing.
//
// The owning measurement window destroys it (DestroyWindow); its close box
// only hides it. GUI thread only.
#pragma once

#include <wx/frame.h>

class CRecorderFrame : public wxFrame
{
public:
    // Style: caption, system menu, close box, resizable border, stays on top.
    static constexpr long RECORDER_STYLE =
        wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxSTAY_ON_TOP;

    CRecorderFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                   const wxSize& size, long style);

    // Ends a running recording (before the owner's channels stop).
    virtual void StopRecording() {}
    bool IsRecording() const { return false; }

    // Hides and destroys the window; the owner's pointer is then stale.
    void DestroyWindow();

private:
    void OnClose(wxCloseEvent& event);
};
