#include "TitleBarFit.h"

#include "OwnerCentring.h"

#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>

#include <algorithm>

namespace
{
// What a title bar holds beside the title: the window's icon, its minimise,
// maximise and close buttons, and the space around them.
const int TITLE_BAR_BUTTONS_WIDTH = 90;
} // namespace

int TitleBarWidth(const wxTopLevelWindow* window)
{
    if (!window)
        return 0;
    // Title bars commonly show the title in bold.
    wxClientDC dc(const_cast<wxTopLevelWindow*>(window));
    dc.SetFont(window->GetFont().Bold());
    const int needed = dc.GetTextExtent(window->GetTitle()).x + TITLE_BAR_BUTTONS_WIDTH;
    return std::min(needed, DisplayClientArea(window).width);
}

int TitleBarShortfall(const wxTopLevelWindow* window)
{
    return window ? TitleBarWidth(window) - window->GetSize().x : 0;
}

void WidenForTitle(wxTopLevelWindow* window)
{
    const int shortfall = TitleBarShortfall(window);
    if (shortfall <= 0)
        return;
    const wxSize client = window->GetClientSize();
    // A window laid out by a sizer is fitted again with the wider least
    // width, so that the frame's sizes count as in its first fit (until the
    // window is first shown they are the toolkit's guess).
    if (wxSizer* sizer = window->GetSizer())
    {
        sizer->SetMinSize(wxSize(client.x + shortfall, sizer->GetMinSize().y));
        sizer->SetSizeHints(window);
        return;
    }
    window->SetMinSize(wxSize(window->GetSize().x + shortfall, window->GetMinSize().y));
    window->SetClientSize(client.x + shortfall, client.y);
}
