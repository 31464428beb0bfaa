// The layout of a floating value cell: a caption row with a label over a
// read-only value box, in a dialog without caption bar. The mouse and close
// handling are virtual operations that FloatingCellDlg fills in; here each
// only lets its event pass on.
#pragma once

#include "ProgramDialog.h"

class wxBoxSizer;
class wxStaticText;
class wxTextCtrl;

class FloatingCell : public CProgramDialog
{
public:
    FloatingCell(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                 const wxSize& size, long style, const wxString& name);
    ~FloatingCell() override;

    wxStaticText* GetLabelCtrl() const { return m_label; }
    wxTextCtrl* GetValueBox() const { return m_valueBox; }

protected:
    // A cell opens over its sheet once (the constructor centres it there)
    // and then stays where the user drags it, also when shown again.
    bool OpensOverOwner() const override { return false; }

    virtual void OnClose(wxCloseEvent& event);
    virtual void OnLeftDown(wxMouseEvent& event);
    virtual void OnLeftUp(wxMouseEvent& event);
    virtual void OnMouseMove(wxMouseEvent& event);
    virtual void OnSize(wxSizeEvent& event);
    virtual void OnValueFocus(wxFocusEvent& event);

    wxBoxSizer* m_verticalSizer = nullptr;
    wxBoxSizer* m_captionRow = nullptr;
    wxStaticText* m_label = nullptr;
    wxTextCtrl* m_valueBox = nullptr;
};
