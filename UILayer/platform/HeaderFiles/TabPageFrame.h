// A measurement window's frame: a page of the main window's tabbed client
// area. The toolkit's class for it derives from a top-level window, but the
// page is a child widget; under GTK the toolkit's steps for realising a
// top-level window (decorations, resize grip) would be applied to it and
// fail. This frame is realised as the child it is. GUI thread only.
#pragma once

// The toolkit's header tests its build options before it includes them.
#include <wx/defs.h>

#include <wx/aui/tabmdi.h>

class CTabPageFrame : public wxAuiMDIChildFrame
{
public:
    // Made by the deriving window's own Create.
    CTabPageFrame() = default;
    // Created here, not by the toolkit's constructor: the page is realised
    // while it is created, and only from here on is it this class.
    CTabPageFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                  const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                  long style = wxDEFAULT_FRAME_STYLE, const wxString& name = wxFrameNameStr)
    {
        Create(parent, id, title, position, size, style, name);
    }

#ifdef __WXGTK__
    void GTKHandleRealized() override;
#endif
};
