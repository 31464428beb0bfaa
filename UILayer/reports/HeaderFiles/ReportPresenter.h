// Holds a finished report for preview and printing: a hidden frame that
// reads the report file once, keeps its pages, and parents the preview.
// GUI thread only.
#pragma once

#include "ReportCreator.h"

#include <wx/frame.h>

class ReportPreviewFrame;
class ReportPrintout;
class wxDC;

class wxReportPresenter : public wxFrame, public wxReportCreator
{
public:
    // A hidden frame (window name "frame"); it only reads reports.
    wxReportPresenter(wxWindow* parent, const wxString& title, const wxPoint& position, const wxSize& size);
    ~wxReportPresenter() override;

    // Reads and paginates a report file; with an empty name the user
    // chooses one. Returns -1 when the choice is cancelled or the file
    // cannot be opened, -2 when it is not a report, otherwise the offset
    // where reading stopped. A report found corrupt is said so.
    long LoadReport(const wxString& fileName);

    // Shows the report in the toolkit's print preview, modal over the
    // application, on paper of the given toolkit code (wxPAPER_A4). False,
    // after telling the user, when the preview cannot be made.
    bool ShowPreview(int paperCode);

    // Draws the current page (the report's geometry says which), header and
    // footer at the last printout's pixels per millimetre.
    void DrawPage(wxDC& dc);
    void DrawPageAt(wxDC& dc, double headerScale);

    ReportPrintout* GetLastPrintout() const { return m_lastPrintout; }
    void SetLastPrintout(ReportPrintout* printout) { m_lastPrintout = printout; }
    void ForgetPrintout(const ReportPrintout* printout);
    ReportPreviewFrame* GetPreviewFrame() const { return m_previewFrame; }
    void ForgetPreviewFrame(const ReportPreviewFrame* frame);

    // The preview is closing: the report file is closed and the presenter
    // goes, with the file when it is to be deleted.
    void OnPreviewClosed();

protected:
    // The open-file dialog; empty when cancelled.
    virtual wxString AskForReportFile();

private:
    ReportPrintout* m_lastPrintout = nullptr;
    ReportPreviewFrame* m_previewFrame = nullptr;
};

// Shows a report that CloseFile finished in the print preview on A4 paper.
// The presenter, and with it the report file, goes when the preview closes.
// A report that could not be written completely is not shown: the user is
// told that it could not be created. Returns the presenter, or null.
wxReportPresenter* PresentReport(wxReportCreator& report, wxWindow* parent);
