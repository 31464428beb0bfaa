// Printing through the toolkit's own printing path (GTK's print operation)
// into a PDF file with GTK's "Print to File" printer, as a user does from the
// print dialog, and reading the texts of the PDF back (pdftotext).
#pragma once

#include <string>

class wxPreviewFrame;
class wxReportCreator;
class wxWindow;
class wxPrintPreviewBase;
class wxString;

namespace HvTest
{
// Prints every page of the preview's printout for printing, as its Print
// button does once the dialog is answered with "Print to File" as PDF.
// True when the toolkit reports the print done and the file is there.
bool PrintPreviewToPdf(wxPrintPreviewBase& preview, const wxString& pdfPath);

// The texts of the PDF file, in reading order with the page's layout kept
// (pdftotext -layout); empty when the file holds none or cannot be read.
std::string PdfText(const wxString& pdfPath);

// The print preview frame that is open (not waiting for its deletion), or
// null.
wxPreviewFrame* FindOpenPreviewFrame();

// Whether the open preview shows its whole page: the frame is at least
// 640 x 480 and its page canvas needs no scrolling at the chosen zoom.
bool PreviewShowsWholePage(wxPreviewFrame& frame);

// Prints the open preview into the PDF file, closes the preview with its
// Close button and waits until it has gone; the texts of the PDF, empty when
// a step failed (the failure is added to the running test).
std::string PrintOpenPreviewToPdf(const wxString& pdfPath);

// Shows the finished report as the windows' Print commands do (its preview
// must show the whole page), then as PrintOpenPreviewToPdf.
std::string PresentAndPrintToPdf(wxReportCreator& report, wxWindow* parent, const wxString& pdfPath);
} // namespace HvTest
