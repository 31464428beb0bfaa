// A short message in a small borderless window that stays up as long as the
// CBusyInfo object lives. The main window shows the device merge's messages
// with it. GUI thread only.
#pragma once

#include <wx/frame.h>

class wxPanel;
class wxStaticText;

class CInfoFrame : public wxFrame
{
public:
    CInfoFrame(wxWindow* parent, const wxPoint& position, const wxString& message);

    wxPanel* GetPanel() const { return m_panel; }
    wxStaticText* GetText() const { return m_text; }

private:
    wxPanel* m_panel = nullptr;
    wxStaticText* m_text = nullptr;
};

class CBusyInfo : public wxObject
{
public:
    CBusyInfo(const wxString& message, const wxPoint& position, wxWindow* parent);
    ~CBusyInfo() override;

    CBusyInfo(const CBusyInfo&) = delete;
    CBusyInfo& operator=(const CBusyInfo&) = delete;

    CInfoFrame* GetFrame() const { return m_frame; }

private:
    CInfoFrame* m_frame = nullptr;
};
