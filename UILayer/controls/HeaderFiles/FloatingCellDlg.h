// A floating value cell: a small, borderless, half-transparent window that
// shows one value of a result table in a large font under a caption, with a
// close button, and that the user drags anywhere on the screen. The
// synchronised sheet creates one per floated cell and feeds it value and
// caption, possibly from a worker thread: both only queue an event, and the
// texts are set on the GUI thread in the order they were given.
#pragma once

#include "FloatingCell.h"

#include <wx/gdicmn.h>
#include <wx/thread.h>

class wxBitmapButton;

wxDECLARE_EVENT(EVT_FLOATING_CELL_VALUE, wxCommandEvent);
wxDECLARE_EVENT(EVT_FLOATING_CELL_LABEL, wxCommandEvent);

class FloatingCellDlg : public FloatingCell
{
public:
    static constexpr int TRANSPARENCY = 170;
    static constexpr int MIN_FONT_POINTS = 6;
    // Restored cells are never smaller than this.
    static const wxSize MIN_RESTORED_SIZE;

    explicit FloatingCellDlg(wxWindow* sheet);
    ~FloatingCellDlg() override;

    // Any thread.
    void SetCellValue(const wxString& value);
    void SetLabel(const wxString& label) override;

    int GetRow() const { return m_row; }
    int GetCol() const { return m_col; }
    void SetRow(int row) { m_row = row; }
    void SetCol(int col) { m_col = col; }

    // Sizes the value font to about 90 % of the box height, or of the width
    // that twelve characters or the current text need, whichever is
    // smaller; never below 6 points.
    void FitValueFont();

    wxBitmapButton* GetCloseButton() const { return m_closeButton; }

    // A saved place of a floating cell made safe to show: at least
    // MIN_RESTORED_SIZE, no larger than the display, and lying on a display
    // (the one under its centre, else the first).
    static wxRect ClampOntoDisplay(const wxRect& saved);

protected:
    void OnClose(wxCloseEvent& event) override;
    void OnLeftDown(wxMouseEvent& event) override;
    void OnLeftUp(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void OnValueFocus(wxFocusEvent& event) override;
    virtual void OnCloseButton(wxCommandEvent& event);
    virtual void OnCaptureLost(wxMouseCaptureLostEvent& event);
    virtual void OnCaptureChanged(wxMouseCaptureChangedEvent& event);

private:
    void OnValueEvent(wxCommandEvent& event);
    void OnLabelEvent(wxCommandEvent& event);
    void OnValueSize(wxSizeEvent& event);
    void QueueText(wxEventType type, const wxString& text);
    static wxWindow* ReceivingWindow(wxMouseEvent& event, wxWindow* fallback);

    wxBitmapButton* m_closeButton = nullptr;
    int m_grabX = 0;
    int m_grabY = 0;
    int m_row = 0;
    int m_col = 0;
    wxCriticalSection* m_lock;
};
