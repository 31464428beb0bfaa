#include "PdfPrinting.h"

#include "GtkEntryPoints.h"
#include "GuiEvents.h"
#include "ReportPresenter.h"

#include <gtest/gtest.h>
#include <wx/cmndata.h>
#include <wx/dc.h>
#include <wx/filename.h>
#include <wx/gtk/print.h>
#include <wx/print.h>
#include <wx/toplevel.h>
#include <wx/window.h>
#include <wx/utils.h>

#include <cstdio>

namespace
{
struct SPrintJob
{
    wxGtkPrinter* printer;
    wxPrintout* printout;
};

extern "C" void OnBeginPrint(GtkPrintOperation* operation, GtkPrintContext* context, void* data)
{
    auto* job = static_cast<SPrintJob*>(data);
    job->printer->BeginPrint(job->printout, operation, context);
}

extern "C" void OnDrawPage(GtkPrintOperation* operation, GtkPrintContext* context, int page, void* data)
{
    auto* job = static_cast<SPrintJob*>(data);
    job->printer->DrawPage(job->printout, operation, context, page);
}
} // namespace

namespace HvTest
{
// The toolkit's printer (wxGtkPrinter) draws the pages on its printer DC, as
// when the preview's Print button is used; GTK's print operation exports them
// as PDF, which is what its "Print to File" printer does with a PDF chosen
// (GTK looks up no virtual printer such as that one without its dialog).
bool PrintPreviewToPdf(wxPrintPreviewBase& preview, const wxString& pdfPath)
{
    const SGtkEntryPoints& gtk = GtkEntryPoints();
    wxPrintout* printout = preview.GetPrintoutForPrinting();
    if (!gtk.PrintOperationNew || !gtk.PrintOperationSetPrintSettings || !gtk.PrintOperationSetExportFilename ||
        !gtk.SignalConnectData || !gtk.PrintOperationRun || !gtk.ObjectUnref || printout == nullptr)
        return false;

    wxPrintDialogData dialogData(preview.GetPrintDialogData());
    dialogData.SetAllPages(true);
    wxPrintData& printData = dialogData.GetPrintData();
    printData.ConvertToNative();
    auto* native = dynamic_cast<wxGtkPrintNativeData*>(printData.GetNativeData());
    if (native == nullptr || native->GetPrintConfig() == nullptr)
        return false;

    wxGtkPrinter printer(&dialogData);
    SPrintJob job{&printer, printout};
    auto* operation = static_cast<GtkPrintOperation*>(gtk.PrintOperationNew());
    native->SetPrintJob(operation);
    gtk.PrintOperationSetPrintSettings(operation, native->GetPrintConfig());
    gtk.PrintOperationSetExportFilename(operation, wxFileName(pdfPath).GetAbsolutePath().utf8_str().data());
    gtk.SignalConnectData(operation, "begin-print", reinterpret_cast<void*>(&OnBeginPrint), &job, nullptr, 0);
    gtk.SignalConnectData(operation, "draw-page", reinterpret_cast<void*>(&OnDrawPage), &job, nullptr, 0);
    constexpr int EXPORT_ACTION = 3; // GTK_PRINT_OPERATION_ACTION_EXPORT
    constexpr int RESULT_APPLY = 1;
    const int result = gtk.PrintOperationRun(operation, EXPORT_ACTION, nullptr, nullptr);
    native->SetPrintJob(nullptr);
    gtk.ObjectUnref(operation);
    // The printer's DC is the printout's until the next print.
    wxDC* dc = printout->GetDC();
    printout->SetDC(nullptr);
    delete dc;
    return result == RESULT_APPLY &&
           wxFileName::FileExists(pdfPath);
}

std::string PdfText(const wxString& pdfPath)
{
    const wxString command = wxS("pdftotext -layout '") + pdfPath + wxS("' -");
    std::string text;
    FILE* pipe = ::popen(command.utf8_str().data(), "r");
    if (pipe == nullptr)
        return text;
    char buffer[4096];
    for (size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, read);
    ::pclose(pipe);
    return text;
}
wxPreviewFrame* FindOpenPreviewFrame()
{
    for (wxWindow* window : wxTopLevelWindows)
    {
        auto* frame = dynamic_cast<wxPreviewFrame*>(window);
        if (frame != nullptr && !wxPendingDelete.Member(frame))
            return frame;
    }
    return nullptr;
}

bool PreviewShowsWholePage(wxPreviewFrame& frame)
{
    wxPrintPreviewBase* preview = frame.GetControlBar() != nullptr ? frame.GetControlBar()->GetPrintPreview() : nullptr;
    wxWindow* canvas = preview != nullptr ? preview->GetCanvas() : nullptr;
    if (canvas == nullptr)
        return false;
    const wxSize size = frame.GetSize();
    const wxSize needed = canvas->GetVirtualSize();
    const wxSize shown = canvas->GetClientSize();
    return size.x >= 640 && size.y >= 480 && needed.x <= shown.x && needed.y <= shown.y && shown.y >= 300;
}

std::string PrintOpenPreviewToPdf(const wxString& pdfPath)
{
    wxPreviewFrame* frame = FindOpenPreviewFrame();
    wxPrintPreviewBase* preview =
        frame != nullptr && frame->GetControlBar() != nullptr ? frame->GetControlBar()->GetPrintPreview() : nullptr;
    if (preview == nullptr)
    {
        ADD_FAILURE() << "no print preview is open";
        return std::string();
    }
    const bool printed = PrintPreviewToPdf(*preview, pdfPath);
    EXPECT_TRUE(printed) << "printing into " << pdfPath.utf8_str().data();
    wxCommandEvent close(wxEVT_BUTTON, wxID_PREVIEW_CLOSE);
    frame->GetControlBar()->GetEventHandler()->ProcessEvent(close);
    EXPECT_TRUE(WaitUntil([] { return FindOpenPreviewFrame() == nullptr; })) << "the preview did not close";
    return printed ? PdfText(pdfPath) : std::string();
}

std::string PresentAndPrintToPdf(wxReportCreator& report, wxWindow* parent, const wxString& pdfPath)
{
    if (PresentReport(report, parent) == nullptr)
    {
        ADD_FAILURE() << "the report was not shown";
        return std::string();
    }
    wxPreviewFrame* frame = FindOpenPreviewFrame();
    if (frame == nullptr)
    {
        ADD_FAILURE() << "no print preview is open";
        return std::string();
    }
    EXPECT_TRUE(PreviewShowsWholePage(*frame)) << frame->GetSize().x << "x" << frame->GetSize().y;
    return PrintOpenPreviewToPdf(pdfPath);
}
} // namespace HvTest
