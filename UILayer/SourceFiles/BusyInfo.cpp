/*
 * Shows a small window with a message for as long as a CBusyInfo object lives. Its constructor
 * creates a CInfoFrame and paints it before returning; its destructor takes the frame off the
 * screen and destroys it. CInfoFrame fits its size to the text and centres the text on a coloured
 * panel.
 */
#include "BusyInfo.h"

#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/utils.h>

CInfoFrame::CInfoFrame(wxWindow* parent, const wxPoint& position, const wxString& message)
    : wxFrame(parent, wxID_ANY, wxS("Busy"), position, wxDefaultSize, wxSIMPLE_BORDER | wxFRAME_TOOL_WINDOW,
              wxS("frame"))
{
    m_panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
                          wxS("panel"));
    m_panel->SetBackgroundColour(wxColour(246, 150, 15));
    m_panel->SetForegroundColour(*wxBLACK);
    m_text = new wxStaticText(m_panel, wxID_ANY, message, wxDefaultPosition, wxDefaultSize, 0,
                              wxS("staticText"));
    m_panel->SetCursor(*wxHOURGLASS_CURSOR);
    m_text->SetCursor(*wxHOURGLASS_CURSOR);

    const wxSize best = m_text->GetBestSize();
    // A short text gets a minimum of 400 by 80, a longer one a margin: a width of 340 gives 400,
    // one of 500 gives 560.
    SetClientSize(best.GetWidth() <= 340 ? 400 : best.GetWidth() + 60,
                  best.GetHeight() <= 40 ? 80 : best.GetHeight() + 40);
    const wxSize client = GetClientSize();
    m_panel->SetSize(client);
    m_text->SetPosition(wxPoint((client.GetWidth() - best.GetWidth()) / 2,
                                (client.GetHeight() - best.GetHeight()) / 2));
    if (position == wxDefaultPosition)
        Centre(wxBOTH);
    else
        Move(position);
}

CBusyInfo::CBusyInfo(const wxString& message, const wxPoint& position, wxWindow* parent)
{
    m_frame = new CInfoFrame(parent, position, message);
    if (parent && parent->HasFlag(wxSTAY_ON_TOP))
        m_frame->SetWindowStyleFlag(m_frame->GetWindowStyleFlag() | wxSTAY_ON_TOP);
    m_frame->Show(true);
    m_frame->Refresh(true);
    // Refresh only marks the frame for painting; Update paints it now, as a busy caller may not
    // reach the event loop.
    m_frame->Update();
}

CBusyInfo::~CBusyInfo()
{
    m_frame->Show(false);
    m_frame->Destroy();
}
