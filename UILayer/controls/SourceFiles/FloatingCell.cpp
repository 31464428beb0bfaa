#include "FloatingCell.h"

#include "FatalError.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <new>

namespace
{
template <typename T> T* Checked(T* allocated)
{
    if (!allocated)
        FatalError(FATAL_ERROR_OUT_OF_MEMORY);
    return allocated;
}
} // namespace

FloatingCell::FloatingCell(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                           const wxSize& size, long style, const wxString& name)
    : CProgramDialog(parent, id, title, position, size, style, name)
{
    m_verticalSizer = Checked(new (std::nothrow) wxBoxSizer(wxVERTICAL));
    m_captionRow = Checked(new (std::nothrow) wxBoxSizer(wxHORIZONTAL));
    m_label = Checked(new (std::nothrow) wxStaticText(this, wxID_ANY, wxS("Label"), wxDefaultPosition,
                                                      wxDefaultSize, wxST_NO_AUTORESIZE));
    m_valueBox = Checked(new (std::nothrow) wxTextCtrl(this, wxID_ANY, wxS("CellValue"), wxDefaultPosition,
                                                       wxDefaultSize, wxTE_READONLY | wxBORDER_SUNKEN));
    m_captionRow->Add(m_label, 1, wxALL | wxALIGN_CENTER_VERTICAL, 1);
    m_verticalSizer->Add(m_captionRow, 0, wxEXPAND, 0);
    m_verticalSizer->Add(m_valueBox, 1, wxEXPAND, 0);
    SetSizer(m_verticalSizer);
    Layout();
    m_verticalSizer->Fit(this);
    Centre();

    // Pointers to the virtual operations: the derived class's versions run.
    Bind(wxEVT_CLOSE_WINDOW, &FloatingCell::OnClose, this);
    Bind(wxEVT_LEFT_DOWN, &FloatingCell::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &FloatingCell::OnLeftUp, this);
    Bind(wxEVT_MOTION, &FloatingCell::OnMouseMove, this);
    Bind(wxEVT_SIZE, &FloatingCell::OnSize, this);
    m_label->Bind(wxEVT_LEFT_DOWN, &FloatingCell::OnLeftDown, this);
    m_label->Bind(wxEVT_LEFT_UP, &FloatingCell::OnLeftUp, this);
    m_label->Bind(wxEVT_MOTION, &FloatingCell::OnMouseMove, this);
    m_valueBox->Bind(wxEVT_LEFT_DOWN, &FloatingCell::OnLeftDown, this);
    m_valueBox->Bind(wxEVT_LEFT_UP, &FloatingCell::OnLeftUp, this);
    m_valueBox->Bind(wxEVT_MOTION, &FloatingCell::OnMouseMove, this);
    m_valueBox->Bind(wxEVT_SET_FOCUS, &FloatingCell::OnValueFocus, this);
}

FloatingCell::~FloatingCell() = default;

void FloatingCell::OnClose(wxCloseEvent& event)
{
    event.Skip();
}

void FloatingCell::OnLeftDown(wxMouseEvent& event)
{
    event.Skip();
}

void FloatingCell::OnLeftUp(wxMouseEvent& event)
{
    event.Skip();
}

void FloatingCell::OnMouseMove(wxMouseEvent& event)
{
    event.Skip();
}

void FloatingCell::OnSize(wxSizeEvent& event)
{
    event.Skip();
}

void FloatingCell::OnValueFocus(wxFocusEvent& event)
{
    event.Skip();
}
