// A small borderless window with a short message, shown for as long as the
// CBusyInfo object lives (the main frame shows the device merge's messages
// with it). GUI thread only.
#pragma once

#include <wx/frame.h>
#include <wx/object.h>

class wxStaticText;
class wxPanel;

class CInfoFrame : public wxFrame
{
public:
    // A default position (wxDefaultCoord, wxDefaultCoord) centres the frame.
    CInfoFrame(wxWindow* parent, int x, int y, const wxString& message);

    // Client size for a text of this best size: 400 by 80 at least, else
    // the text with a margin of 60 by 40.
    static wxSize ClientSizeFor(const wxSize& textSize);

    wxPanel* GetPanel() const { return m_panel; }
    wxStaticText* GetText() const { return m_text; }

private:
    wxPanel* m_panel = nullptr;
    wxStaticText* m_text = nullptr;
};

class CBusyInfo : public wxObject
{
public:
    // Shows the frame and paints it before returning, so that the message is
    // visible while the caller goes on.
    CBusyInfo(const wxString& message, int x, int y, wxWindow* parent);
    // Hides and destroys the frame.
    ~CBusyInfo() override;

    CBusyInfo(const CBusyInfo&) = delete;
    CBusyInfo& operator=(const CBusyInfo&) = delete;

    CInfoFrame* GetFrame() const { return m_frame; }

private:
    CInfoFrame* m_frame = nullptr;
};
