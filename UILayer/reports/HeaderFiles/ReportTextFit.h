// Fitting a printout's texts to its page: a text is measured in its report
// font as a page draws it, columns of texts are widened where the page has
// room, and a text that still does not fit its column is set in a smaller
// font. Printouts lay themselves out with these before they write their
// report. GUI thread only (texts are measured on a device context).
#pragma once

#include <wx/font.h>
#include <wx/string.h>

#include <vector>

// Width of the page's printed area in millimetres: the page less a margin
// as wide as the left one on either side (the width the footer's rule spans).
double ReportContentWidth();

// Width in millimetres that a page takes for the text in the font, with the
// room a printer's slightly wider type needs.
double ReportTextWidth(const wxFont& font, const wxString& text);
// The widest of the texts, in millimetres; 0 for none.
double WidestReportText(const wxFont& font, const std::vector<wxString>& texts);

// The font itself when every text fits the width (millimetres); otherwise
// the same font, smaller by whole points, in which they all fit (the
// smallest readable size when even that is too wide).
wxFont FitReportFont(const wxFont& font, const std::vector<wxString>& texts, double width);

struct SReportColumn
{
    // The width the printout's arrangement gives the column.
    double preferred = 0.0;
    // The width its widest text takes.
    double needed = 0.0;
};

// Widths for columns side by side within the given width (millimetres).
// Where every column's need fits, each keeps its preferred width or takes
// what its text needs, and the room left narrows the columns that need less
// than their preferred width back towards their need. Where the needs do
// not fit, the columns that need little keep their need and the others
// share the rest evenly: their texts are then set smaller.
std::vector<double> FitReportColumns(const std::vector<SReportColumn>& columns, double available);
