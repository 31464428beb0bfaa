/*
 * Shows a message window for as long as a CBusyInfo object lives. Its constructor creates a
 * CInfoFrame, which sizes itself around the text, and paints it before returning; its destructor
 * takes the window away again.
 */
#include "BusyInfo.h"

#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace
{
const wxColour kPanelBackground(246, 150, 15);
constexpr int kMinimumWidth = 400;
constexpr int kMinimumHeight = 80;
constexpr int kWidthLimit = 340;
constexpr int kHeightLimit = 40;
constexpr int kWidthMargin = 60;
constexpr int kHeightMargin = 40;
} // namespace

wxSize CInfoFrame::ClientSizeFor(const wxSize& textSize)
{
    // Width and height are chosen separately, and the margins continue the minimum without a jump:
    // a text 340 wide gives 400, one 341 wide gives 401.
    const int width = textSize.x <= kWidthLimit ? kMinimumWidth : textSize.x + kWidthMargin;
    const int height = textSize.y <= kHeightLimit ? kMinimumHeight : textSize.y + kHeightMargin;
    return wxSize(width, height);
}

CInfoFrame::CInfoFrame(wxWindow* parent, int x, int y, const wxString& message)
    : wxFrame(parent, wxID_ANY, "Busy", wxPoint(x, y), wxDefaultSize, wxSIMPLE_BORDER | wxFRAME_TOOL_WINDOW,
              "frame")
{
    m_panel =
        new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
    m_panel->SetBackgroundColour(kPanelBackground);
    m_panel->SetForegroundColour(*wxBLACK);
    m_text = new wxStaticText(m_panel, wxID_ANY, message, wxDefaultPosition, wxDefaultSize, 0, "staticText");

    m_panel->SetCursor(*wxHOURGLASS_CURSOR);
    m_text->SetCursor(*wxHOURGLASS_CURSOR);

    SetClientSize(ClientSizeFor(m_text->GetBestSize()));
    m_panel->SetSize(GetClientSize());
    m_text->Centre(wxBOTH);

    if (wxPoint(x, y) == wxDefaultPosition)
        Centre(wxBOTH);
    else
        Move(x, y);
}

CBusyInfo::CBusyInfo(const wxString& message, int x, int y, wxWindow* parent)
{
    m_frame = new CInfoFrame(parent, x, y, message);
    if (parent && parent->HasFlag(wxSTAY_ON_TOP))
        m_frame->SetWindowStyleFlag(m_frame->GetWindowStyleFlag() | wxSTAY_ON_TOP);
    m_frame->Show(true);
    m_frame->Refresh(true);
    // Update paints at once; otherwise the text would wait for the event loop, which the caller's
    // work may hold up.
    m_frame->Update();
}

CBusyInfo::~CBusyInfo()
{
    // Destroy may delete a top-level window only later, in idle time, so hiding it first makes it
    // vanish now.
    m_frame->Show(false);
    m_frame->Destroy();
}
