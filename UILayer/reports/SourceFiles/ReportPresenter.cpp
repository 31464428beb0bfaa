/*
 * Loads a finished report file and shows it in an application-modal print preview. PresentReport
 * creates the presenter, has it read the file and calls ShowPreview, whose two printouts call back
 * into DrawPageAt for each page they render. The presenter frame stays hidden and serves as the
 * preview's parent. When the preview closes, OnPreviewClosed closes the file and destroys the
 * presenter. m_lastPrintout and m_previewFrame do not own their objects, so those objects report
 * their own end through the Forget methods.
 */
#include "ReportPresenter.h"

#include "MessageBoxes.h"
#include "ReportCanvas.h"
#include "ReportPrintSettings.h"
#include "ReportPrintout.h"

#include <wx/app.h>
#include <wx/cmndata.h>
#include <wx/display.h>
#include <wx/filedlg.h>

#include <algorithm>

namespace
{
// The toolkit sizes a preview frame to its tool bar alone (the page canvas
// asks for no size). It gets most of the screen's height, the width a page
// of the report's shape needs, centred on the program's window and kept on
// that screen; then the largest zoom step of the control bar (5 % steps, at
// most 100 %) at which the whole page shows without scrolling.
void PlacePreviewFrame(wxPreviewFrame& frame, wxPrintPreviewBase& preview, const wxWindow* owner,
                       const SReportGeometry& geometry)
{
    const wxWindow* anchor = owner != nullptr ? wxGetTopLevelParent(const_cast<wxWindow*>(owner)) : nullptr;
    // A missing or hidden owner window is replaced by the application's top window; if there is
    // none either, the first display is used.
    if (anchor == nullptr || !anchor->IsShown())
        anchor = wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
    const int displayIndex = anchor != nullptr ? wxDisplay::GetFromWindow(anchor) : wxNOT_FOUND;
    const wxRect area = wxDisplay(displayIndex != wxNOT_FOUND ? static_cast<unsigned>(displayIndex) : 0u)
                            .GetClientArea();

    const double shape = geometry.pageHeight > 0.0 ? geometry.pageWidth / geometry.pageHeight : 1.0;
    // On an area 1920 by 1040 the height is 884. An A4 portrait page then asks for 625 + 160 = 785
    // pixels of width, which lies within the limits of 640 and 1632.
    const int height = std::max(area.height * 85 / 100, std::min(480, area.height));
    // The upper limit repeats the lower one inside std::max because std::clamp requires limits in
    // ascending order, even on a narrow screen.
    const int width = std::clamp(static_cast<int>(height * shape) + 160, std::min(640, area.width),
                                 std::max(area.width * 85 / 100, std::min(640, area.width)));
    const wxPoint centre = anchor != nullptr ? anchor->GetScreenRect().GetPosition() +
                                                   wxSize(anchor->GetSize().x / 2, anchor->GetSize().y / 2)
                                             : area.GetPosition() + wxSize(area.width / 2, area.height / 2);
    // GetRight is the last pixel inside the area, hence the + 1. With an area 1920 wide starting
    // at 0, a frame of 785 may start at 1135 at most. std::max keeps the limits in order if the
    // frame is wider than the area.
    const int x = std::clamp(centre.x - width / 2, area.x, std::max(area.x, area.GetRight() + 1 - width));
    const int y = std::clamp(centre.y - height / 2, area.y, std::max(area.y, area.GetBottom() + 1 - height));
    frame.SetSize(x, y, width, height);
    // The canvas must have its final size before the zoom loop compares against its client area.
    frame.Layout();

    wxWindow* canvas = preview.GetCanvas();
    if (canvas == nullptr)
        return;
    int zoom = 100;
    // Each step applies the zoom and compares the canvas's virtual size with its visible one. If
    // nothing down to 15 % fits, the loop ends at 10 %, which the SetZoom call after it applies
    // untested.
    for (; zoom > 10; zoom -= 5)
    {
        preview.SetZoom(zoom);
        const wxSize needed = canvas->GetVirtualSize();
        const wxSize shown = canvas->GetClientSize();
        if (needed.x <= shown.x && needed.y <= shown.y)
            break;
    }
    preview.SetZoom(zoom);
    if (wxPreviewControlBar* controls = frame.GetControlBar())
        controls->SetZoomControl(zoom);
}
} // namespace

wxReportPresenter::wxReportPresenter(wxWindow* parent, const wxString& title, const wxPoint& position,
                                     const wxSize& size)
    : wxFrame(parent, wxID_ANY, title, position, size, wxDEFAULT_FRAME_STYLE, wxS("frame"))
{
    SetReadOnly();
}

// Left to the base class destructor, the children would go after this class's members, yet their
// destructors still call ForgetPrintout and ForgetPreviewFrame on it.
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

// An empty name asks the user for a file, and cancelling returns REPORT_OPEN_FAILED. The
// corruption message does not alter the result, which is what ReadReport returned.
long wxReportPresenter::LoadReport(const wxString& fileName)
{
    wxString name = fileName;
    if (name.empty())
    {
        name = AskForReportFile();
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
    DrawPageAt(dc, m_lastPrintout != nullptr ? m_lastPrintout->GetPixelsPerMillimetre() : REPORT_ELEMENT_SCALE);
}

void wxReportPresenter::DrawPageAt(wxDC& dc, double headerScale)
{
    CReportDCCanvas canvas(dc);
    DrawReportPage(canvas, GetGeometry().currentPage, headerScale);
}

void wxReportPresenter::ForgetPrintout(const ReportPrintout* printout)
{
    // The comparison matters because ShowPreview builds two printouts: the end of one must not
    // clear the pointer to the other.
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
    // The paper goes into the shared settings, but the orientation is set on this copy only, so
    // one landscape report does not turn later ones.
    wxPrintData printData(GetReportPrintData());
    printData.SetOrientation(GetGeometry().IsLandscape() ? wxLANDSCAPE : wxPORTRAIT);
    wxPrintDialogData dialogData(printData);

    // The printout built second draws the preview, the first prints.
    auto* printing = new ReportPrintout(this, wxS("Printing..."));
    auto* previewing = new ReportPrintout(this, wxS("Printing..."));
    // The preview takes ownership of both printouts, so deleting it in the failure branch below
    // frees them too.
    auto* preview = new wxPrintPreview(previewing, printing, &dialogData);
    if (!preview->IsOk())
    {
        delete preview;
        ShowMessageBoxEx(wxS("There was a problem with Preview. Maybe the\n"
                             "actual printer has not been configured correctly?"),
                         wxS("Preview"), wxOK, GetParent());
        return false;
    }

    m_previewFrame = new ReportPreviewFrame(preview, this, wxS("Print Preview"), wxPoint(70, 70), wxSize(640, 480));
    // This creates the canvas and control bar that PlacePreviewFrame works on, so it has to come
    // before it. It also disables the other windows.
    m_previewFrame->InitializeWithModality(wxPreviewFrame_AppModal);
    PlacePreviewFrame(*m_previewFrame, *preview, GetParent(), GetGeometry());
    // Show returns at once; the preview lives on in the event loop after this method has finished.
    m_previewFrame->Show(true);
    return true;
}

// Called by the preview frame as the last step of its closing. Destroy ends the presenter, so
// callers must not use it afterwards.
void wxReportPresenter::OnPreviewClosed()
{
    CloseReadFile();
    m_previewFrame = nullptr;
    Destroy();
}

// Returns null if the report is incomplete or the preview cannot open, after a message in either
// case. Otherwise the presenter looks after its own lifetime and goes when the preview closes, so
// the caller must not delete it.
wxReportPresenter* PresentReport(wxReportCreator& report, wxWindow* parent)
{
    // The creator has to finish with the file before its completeness is judged and the presenter
    // opens it for reading.
    report.CloseFile();
    if (!report.IsReportComplete())
    {
        wxString text = wxS("The report could not be created.");
        if (!report.GetFailureText().empty())
            text << wxS("\n") << report.GetFailureText();
        ShowMessageBoxEx(text, wxS("Error"), wxOK | wxCENTRE | wxICON_ERROR, parent);
        return nullptr;
    }
    const wxString fileName = report.GetFileName();
    auto* presenter = new wxReportPresenter(parent, fileName, wxPoint(10, 10), wxSize(100, 100));
    presenter->LoadReport(fileName);
    presenter->SetDeleteFileOnDestruction(true);
    if (!presenter->ShowPreview(wxPAPER_A4))
    {
        // Nothing can show the report any more: it goes with its file.
        presenter->Destroy();
        return nullptr;
    }
    return presenter;
}
