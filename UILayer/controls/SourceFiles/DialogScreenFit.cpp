#include "DialogScreenFit.h"

#include "DialogControls.h"
#include "OwnerCentring.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>
#include <vector>

namespace
{
// Steps of the scrolled area, in pixels.
const int SCROLL_STEP = 10;

// The client size the display leaves a dialog: the room for windows less the
// dialog's title bar and borders. The toolkit knows a dialog's frame before
// its first show from the dialogs shown before; for the very first one the
// window manager's frame of the main window stands in.
wxSize ClientRoom(const wxDialog* dialog)
{
    const wxRect area = DisplayClientArea(dialog->GetParent() ? dialog->GetParent() : dialog);
    wxSize frame = dialog->GetSize() - dialog->GetClientSize();
    const wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    if (frame.y <= 0 && top && top != dialog)
    {
        const int caption = wxSystemSettings::GetMetric(wxSYS_CAPTION_Y, const_cast<wxWindow*>(top));
        const int border = wxSystemSettings::GetMetric(wxSYS_FRAMESIZE_Y, const_cast<wxWindow*>(top));
        frame.y = std::max(0, caption) + std::max(0, border);
    }
    return area.GetSize() - frame;
}

// The client size the dialog's layout asks for: its sizer's, or, for
// controls at fixed places, the size it has.
wxSize NeededClientSize(wxDialog* dialog)
{
    wxSize needed = dialog->GetClientSize();
    if (wxSizer* sizer = dialog->GetSizer())
        needed.IncTo(sizer->GetMinSize());
    return needed;
}

bool IsClosingButton(const wxWindow* window)
{
    const int id = window->GetId();
    return dynamic_cast<const wxButton*>(window) &&
           (id == wxID_OK || id == wxID_CANCEL || id == wxID_APPLY || id == wxID_CLOSE);
}

// The closing buttons of a dialog whose controls sit at fixed places,
// wherever they lie, in a button row of the dialog's own.
wxStdDialogButtonSizer* TakeClosingButtons(wxDialog* dialog)
{
    std::vector<wxWindow*> found;
    for (wxWindow* control : DialogControls(dialog))
        if (IsClosingButton(control))
            found.push_back(control);
    if (found.empty())
        return nullptr;
    auto* row = new wxStdDialogButtonSizer;
    for (wxWindow* button : found)
    {
        if (button->GetParent() != dialog)
            button->Reparent(dialog);
        // The size it was given is the least it keeps.
        wxSize least = button->GetSize();
        least.IncTo(button->GetBestSize());
        button->SetMinSize(least);
        row->AddButton(static_cast<wxButton*>(button));
    }
    row->Realize();
    return row;
}

class CScreenFitAdapter : public wxStandardDialogLayoutAdapter
{
public:
    bool CanDoLayoutAdaptation(wxDialog* dialog) override
    {
        const wxSize needed = NeededClientSize(dialog);
        const wxSize room = ClientRoom(dialog);
        return needed.x > room.x || needed.y > room.y;
    }

    bool DoLayoutAdaptation(wxDialog* dialog) override
    {
        // The closing buttons come out of the layout: the toolkit's button
        // row, a row of such buttons, or the buttons found one by one.
        wxSizer* content = dialog->GetSizer();
        int border = 0;
        wxSizer* buttons = nullptr;
        if (content)
        {
            buttons = FindButtonSizer(true, dialog, content, border);
            if (!buttons)
                buttons = FindButtonSizer(false, dialog, content, border);
            if (!buttons)
            {
                auto* loose = new wxStdDialogButtonSizer;
                int count = 0;
                FindLooseButtons(dialog, loose, content, count);
                if (count > 0)
                {
                    loose->Realize();
                    buttons = loose;
                }
                else
                    delete loose;
            }
        }
        else
        {
            // Controls at fixed places: the area holds them where they are.
            content = new wxBoxSizer(wxVERTICAL);
            content->Add(dialog->GetClientSize().x, dialog->GetClientSize().y);
            buttons = TakeClosingButtons(dialog);
        }
        if (border == 0)
            border = 5;

        wxScrolledWindow* area = CreateScrolledWindow(dialog);
        ReparentControls(dialog, area, buttons);
        auto* top = new wxBoxSizer(wxVERTICAL);
        dialog->SetSizer(top, false);
        top->Add(area, 1, wxEXPAND);
        if (buttons)
            top->Add(buttons, 0, wxEXPAND | wxALL, border);
        area->SetSizer(content);

        // The area gets what the room leaves beside the buttons, and scrolls
        // where its content needs more.
        const wxSize whole = content->CalcMin();
        area->SetMinSize(wxSize(1, 1));
        const wxSize rest = top->CalcMin() - wxSize(1, 1);
        const wxSize room = ClientRoom(dialog);
        const int bar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, dialog);
        const bool tall = whole.y > room.y - rest.y;
        const bool wide = whole.x + (tall ? bar : 0) > room.x;
        const int barBelow = wide ? wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, dialog) : 0;
        wxSize size(whole.x + (tall ? bar : 0), whole.y + barBelow);
        size.DecTo(wxSize(room.x, room.y - rest.y));
        size.IncTo(wxSize(rest.x, 1));
        area->SetScrollRate(wide ? SCROLL_STEP : 0, tall ? SCROLL_STEP : 0);
        area->SetMinSize(size);

        dialog->SetMinSize(wxDefaultSize);
        top->SetSizeHints(dialog);
        dialog->Layout();
        CentreOverOwner(dialog);
        dialog->SetLayoutAdaptationDone(true);
        return true;
    }
};
} // namespace

void FitDialogsToTheScreen()
{
    if (dynamic_cast<CScreenFitAdapter*>(wxDialog::GetLayoutAdapter()))
        return;
    delete wxDialog::SetLayoutAdapter(new CScreenFitAdapter);
    wxDialog::EnableLayoutAdaptation(true);
}
