/*
 * Drives a print preview from opening to the text of its PDF without a print dialog. A report is
 * presented, its open frame is looked up among the top-level windows, the preview's printout is
 * run through a GTK print operation that exports to a file, the frame is closed, and pdftotext
 * reads the file back. Failures along this path are added to the running test, and the caller gets
 * an empty text.
 */
#include "PdfPrinting.h"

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

#include <gtk/gtk.h>

namespace
{
// Handed to both signal handlers as their data. It owns neither object and lives on the stack of
// the printing function, which works because the print operation runs to its end before that
// function returns.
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
    wxPrintout* printout = preview.GetPrintoutForPrinting();
    if (printout == nullptr)
        return false;

    wxPrintDialogData dialogData(preview.GetPrintDialogData());
    dialogData.SetAllPages(true);
    wxPrintData& printData = dialogData.GetPrintData();
    // Carries the settings over into the native GTK data, whose print configuration is handed to
    // the operation below.
    printData.ConvertToNative();
    auto* native = dynamic_cast<wxGtkPrintNativeData*>(printData.GetNativeData());
    if (native == nullptr || native->GetPrintConfig() == nullptr)
        return false;

    wxGtkPrinter printer(&dialogData);
    SPrintJob job{&printer, printout};
    GtkPrintOperation* operation = gtk_print_operation_new();
    // The native data must know the operation before it runs, since the printer draws through it
    // from the begin-print handler on.
    native->SetPrintJob(operation);
    gtk_print_operation_set_print_settings(operation, native->GetPrintConfig());
    gtk_print_operation_set_export_filename(operation, wxFileName(pdfPath).GetAbsolutePath().utf8_str().data());
    g_signal_connect(operation, "begin-print", G_CALLBACK(&OnBeginPrint), &job);
    g_signal_connect(operation, "draw-page", G_CALLBACK(&OnDrawPage), &job);
    const GtkPrintOperationResult result =
        gtk_print_operation_run(operation, GTK_PRINT_OPERATION_ACTION_EXPORT, nullptr, nullptr);
    // Cleared before the operation is released, so that the native data keeps no pointer to a
    // freed object.
    native->SetPrintJob(nullptr);
    g_object_unref(operation);
    // The printer's DC is the printout's until the next print.
    wxDC* dc = printout->GetDC();
    // Detached before the delete, so that the printout never points at a freed DC. If begin-print
    // never came, the pointer may be null, and deleting null does nothing.
    printout->SetDC(nullptr);
    delete dc;
    return result == GTK_PRINT_OPERATION_RESULT_APPLY &&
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
        // A destroyed frame stays in the list of top-level windows until the pending deletions
        // run, so one that is already closing is passed over.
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
    // A page that needs 700 x 610 in a canvas showing 800 x 600 fails, as it would scroll down;
    // one of 700 x 590 passes. The least height of 300 rejects a canvas squeezed almost flat.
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
    // Sent after a failed print too, so that no preview is left for the next search to find. The
    // frame goes only once events are served, hence the wait, and must not be used after it.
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
    // Not fatal: a badly sized preview is reported, yet still printed and closed.
    EXPECT_TRUE(PreviewShowsWholePage(*frame)) << frame->GetSize().x << "x" << frame->GetSize().y;
    return PrintOpenPreviewToPdf(pdfPath);
}
} // namespace HvTest
