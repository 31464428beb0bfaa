/*
 * Reads a report file and shows it in a print preview, with a frame that stays hidden as the
 * parent of the preview. PresentReport runs the whole path: it closes the finished report, creates
 * the presenter, loads the file and opens the preview. Printouts draw their pages through the
 * presenter, so it has to outlive them. On success the presenter lives until OnPreviewClosed
 * destroys it.
 */
#include "ReportPresenter.h"

#include "MessageBoxes.h"
#include "ReportCanvas.h"
#include "ReportPrintSettings.h"
#include "ReportPrintout.h"

#include <wx/cmndata.h>
#include <wx/filedlg.h>

wxReportPresenter::wxReportPresenter(wxWindow* parent, const wxString& title, const wxPoint& position,
                                     const wxSize& size)
    : wxFrame(parent, wxID_ANY, title, position, size, wxDEFAULT_FRAME_STYLE, wxS("frame"))
{
    SetReadOnly();
}

wxReportPresenter::~wxReportPresenter()
{
    // The preview and its printouts go while the report is still here.
    DestroyChildren();
}

wxString wxReportPresenter::AskForReportFile()
{
    wxFileDialog dialog(this, wxS("Loading a report..."), GetWorkDirectory(), wxString(),
                        wxS("Report (*.vlp)|*.vlp|All Files (*.*)|*.*"), wxFD_OPEN, wxDefaultPosition,
                        wxDefaultSize, wxS("filedlg"));
    if (dialog.ShowModal() != wxID_OK)
        return wxString();
    return dialog.GetPath();
}

long wxReportPresenter::LoadReport(const wxString& fileName)
{
    wxString name = fileName;
    if (name.empty())
    {
        name = AskForReportFile();
        // Cancelling the dialog leaves the name empty; loading then ends without a message and
        // without touching the report read before.
        if (name.empty())
            return REPORT_OPEN_FAILED;
    }
    const long result = ReadReport(name);
    // Over the window the presenter belongs to: the presenter itself is never shown.
    if (IsReportCorrupt())
        ShowMessageBoxEx(wxS("Report File corrupt"), wxS("Message"), wxOK | wxCENTRE, GetParent());
    return result;
}

void wxReportPresenter::DrawPage(wxDC& dc)
{
    // The header scale follows the printout used last, and falls back to the fixed element scale
    // when there is none.
    DrawPageAt(dc, m_lastPrintout != nullptr ? m_lastPrintout->GetPixelsPerMillimetre() : REPORT_ELEMENT_SCALE);
}

void wxReportPresenter::DrawPageAt(wxDC& dc, double headerScale)
{
    CReportDCCanvas canvas(dc);
    DrawReportPage(canvas, GetGeometry().currentPage, headerScale);
}

void wxReportPresenter::ForgetPrintout(const ReportPrintout* printout)
{
    // Compared first, so that an old printout going away cannot clear the pointer to a newer one.
    if (m_lastPrintout == printout)
        m_lastPrintout = nullptr;
}

void wxReportPresenter::ForgetPreviewFrame(const ReportPreviewFrame* frame)
{
    if (m_previewFrame == frame)
        m_previewFrame = nullptr;
}

bool wxReportPresenter::ShowPreview(int paperCode)
{
    const wxPaperSize paper = static_cast<wxPaperSize>(paperCode);
    GetReportPrintData().SetPaperId(paper);
    GetReportPageSetupData().SetPaperId(paper);
    // The orientation is set on this copy only; the paper size goes into the print data and page
    // setup data kept for later use.
    wxPrintData printData(GetReportPrintData());
    printData.SetOrientation(GetGeometry().IsLandscape() ? wxLANDSCAPE : wxPORTRAIT);
    wxPrintDialogData dialogData(printData);

    // The printout built second draws the preview, the first prints.
    auto* printing = new ReportPrintout(this, wxS("Printing..."));
    auto* previewing = new ReportPrintout(this, wxS("Printing..."));
    auto* preview = new wxPrintPreview(previewing, printing, &dialogData);
    if (!preview->IsOk())
    {
        // The preview owns both printouts and deletes them with itself, so they must not be
        // deleted here as well.
        delete preview;
        ShowMessageBoxEx(wxS("There was a problem with Preview. Maybe the\n"
                             "actual printer has not been configured correctly?"),
                         wxS("Preview"), wxOK, GetParent());
        return false;
    }

    m_previewFrame = new ReportPreviewFrame(preview, this, wxS("Print Preview"), wxPoint(70, 70), wxSize(640, 480));
    // Must come before Show: it builds the preview's controls and disables the other windows. Show
    // does not wait, so this method returns while the preview is still open.
    m_previewFrame->InitializeWithModality(wxPreviewFrame_AppModal);
    m_previewFrame->Show(true);
    return true;
}

void wxReportPresenter::OnPreviewClosed()
{
    CloseReadFile();
    m_previewFrame = nullptr;
    Destroy();
}

wxReportPresenter* PresentReport(wxReportCreator& report, wxWindow* parent)
{
    // The file is closed before it is judged complete and read back by name.
    report.CloseFile();
    if (!report.IsReportComplete())
    {
        ShowMessageBoxEx(wxS("The report could not be created."), wxS("Error"), wxOK | wxCENTRE | wxICON_ERROR,
                         parent);
        return nullptr;
    }
    const wxString fileName = report.GetFileName();
    auto* presenter = new wxReportPresenter(parent, fileName, wxPoint(10, 10), wxSize(100, 100));
    presenter->LoadReport(fileName);
    // Set before the preview is tried, so that the failure path below removes the file too.
    presenter->SetDeleteFileOnDestruction(true);
    if (!presenter->ShowPreview(wxPAPER_A4))
    {
        // Nothing can show the report any more: it goes with its file.
        presenter->Destroy();
        return nullptr;
    }
    return presenter;
}
