#include "VisaSensors_wdr.h"

#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/sizer.h>
#include <wx/statline.h>

namespace
{
// A button at least `width` wide and never narrower than its label needs.
wxButton* Button(wxWindow* parent, int id, const wxString& label, int width = -1)
{
    auto* button = new wxButton(parent, id, label);
    if (width > button->GetBestSize().GetWidth())
        button->SetMinSize(wxSize(width, -1));
    return button;
}
} // namespace

wxSizer* VisaSensorDlgFunc(wxWindow* parent, bool callFit, bool setSizer)
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);

    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(parent, ID_VISA_FIND_USB, wxT("Find USB Sensors")), 0, wxALIGN_CENTER | wxALL,
                 5);
    buttons->Add(Button(parent, ID_VISA_ADD, wxT("Add..."), 50), 0,
                 wxALIGN_CENTER | wxALL, 5);
    buttons->Add(8, 8, 0, wxALIGN_CENTER | wxALL, 5);
    buttons->Add(Button(parent, ID_VISA_EDIT, wxT("Edit"), 50), 0,
                 wxALIGN_CENTER | wxALL, 5);
    buttons->Add(Button(parent, ID_VISA_REMOVE, wxT("Remove"), 60), 0,
                 wxALIGN_CENTER | wxALL, 5);
    buttons->Add(
        Button(parent, ID_VISA_REMOVE_ALL, wxT("Remove All"), 70), 0,
        wxALIGN_CENTER | wxALL, 5);
    top->Add(buttons, 0, wxALIGN_CENTER | wxALL, 5);

    wxDataViewListCtrl* list = new wxDataViewListCtrl(parent, ID_VISA_LIST, wxDefaultPosition,
                                                      wxSize(380, 280), wxDV_ROW_LINES | wxDV_SINGLE);
    top->Add(list, 0, wxALIGN_CENTER | wxALL, 5);

    wxStaticLine* line =
        new wxStaticLine(parent, ID_VISA_LINE, wxDefaultPosition, wxSize(360, -1), wxLI_HORIZONTAL);
    top->Add(line, 0, wxALIGN_CENTER | wxALL, 5);

    wxBoxSizer* okRow = new wxBoxSizer(wxHORIZONTAL);
    okRow->Add(new wxButton(parent, wxID_OK, wxT("OK")), 0, wxALIGN_CENTER | wxBOTTOM, 5);
    top->Add(okRow, 0, wxALIGN_CENTER, 0);

    if (setSizer)
    {
        parent->SetSizer(top);
        if (callFit)
            top->SetSizeHints(parent);
    }
    return top;
}
