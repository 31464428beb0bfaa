// The time-slot window's printout: logo, title, channel box, the diagram as
// a picture, the sensor and nominal-width lines and the result table in the
// page header; product, page number and date in the footer.
#include "UITimeSlotFrame.h"

#include "ChannelNode.h"
#include "ColourScheme.h"
#include "ReportCreator.h"
#include "ReportFooter.h"
#include "ReportPageRow.h"
#include "ReportPicture.h"
#include "ReportPresenter.h"
#include "ReportTextFit.h"
#include "ReportWorkFolder.h"
#include "SynchronizedSheet.h"
#include "UIMainFrame.h"
#include "UITimeValidation.h"

#include <wx/image.h>
#include <wx/log.h>

#include <algorithm>

namespace
{
// The arrangement's places and widths (millimetres): the channel box, the
// labels and values of the sensor lines, and the table's columns.
constexpr double CHANNEL_BOX_LEFT = 85.0;
constexpr double CHANNEL_BOX_WIDTH = 15.0;
constexpr double LINES_LEFT = 10.0;
constexpr double LINE_LABEL_WIDTH = 22.0;
constexpr double LINE_GAP = 1.0;
constexpr double LINE_VALUE_WIDTH = 100.0;
constexpr double TABLE_LEFT = 10.0;
constexpr double TABLE_COLUMN_WIDTH = 30.0;

wxFont ReportFont(int size, wxFontStyle style, wxFontWeight weight, bool underlined)
{
    wxFont font(size, wxFONTFAMILY_SWISS, style, weight, underlined);
    return font;
}

// Builds a text object at a place and size in millimetres. The caller owns it until it is moved
// into the report.
std::unique_ptr<CReportObject> Text(double x, double y, double width, double height, const wxString& text,
                                    const wxFont& font)
{
    auto element = std::make_unique<CReportObject>(x, y, width, height);
    element->SetTextString(text);
    element->SetFont(font);
    return element;
}

// A small logo: the program's time-slot picture, encoded as the report
// writer encodes every bitmap (no image handler needs to be registered).
std::vector<unsigned char> LogoBytes()
{
    wxImage image(32, 32);
    image.SetRGB(wxRect(0, 0, 32, 32), 255, 255, 255);
    // Six bars, each 4 pixels wide, start every 5 pixels from x = 2 and stand on a common base at
    // y = 30. The last one covers x = 27 to 30 and so stays inside the 32-pixel picture.
    const int heights[] = {24, 24, 12, 6, 6, 6};
    for (int bar = 0; bar < 6; ++bar)
        image.SetRGB(wxRect(2 + bar * 5, 30 - heights[bar], 4, heights[bar]), 0, 70, 160);
    return EncodeReportBitmap(wxBitmap(image));
}
} // namespace

// Fills the report from top to bottom at fixed heights: logo and title, channel box, diagram,
// sensor lines, then the table. Parts that cannot be produced are left out and the others keep
// their places; only the table moves up when the sensor lines are missing.
void CUITimeSlotFrame::BuildPrintout(wxReportCreator& report)
{
    const wxFont titleFont = ReportFont(10, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_BOLD, true);
    const wxFont footerFont = ReportFont(6, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false);
    const wxFont labelFont = ReportFont(8, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false);
    const wxFont valueFont = ReportFont(8, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false);
    report.SetWorkDirectory(GetReportWorkFolder());

    const std::vector<unsigned char> bytes = LogoBytes();
    // An empty encoding means no picture, and the report then goes out without a logo.
    if (!bytes.empty())
    {
        auto logo = std::make_unique<CReportObject>(5, -7, 10, 10);
        logo->SetImageData(bytes.data(), bytes.size());
        report.AddHeaderObject(std::move(logo));
    }
    report.AddHeaderObject(Text(16, 0, 70, 12, wxS("Timeslot Printout"), titleFont));

    // The alternative scheme is on only while the channel box picks its colour. It is off again
    // before RenderToBitmap, so the diagram is drawn with the scheme that is then current.
    CColourScheme::SetAlternativeScheme(true);
    if (m_measEntity.SelectedChannel != NoneText)
    {
        const wxColour background = CColourScheme::GetScheme()->GetColour(
            m_measEntity.GetMeasurandIndex() == 2 ? ZORCOL_TRC2 : ZORCOL_TRC1);
        const wxString channel = m_measEntity.SelectedChannel + wxS(" ") + m_measEntity.GetMeasurandAbbreviation();
        // The box asks for 15 mm or the width of its text, and may use the page from its left edge
        // at 85 mm to the end of the content. The font is then fitted to the width granted.
        const double width = FitReportColumns({{CHANNEL_BOX_WIDTH, ReportTextWidth(labelFont, channel)}},
                                              ReportContentWidth() - CHANNEL_BOX_LEFT)[0];
        auto box = std::make_unique<CReportObject>(CHANNEL_BOX_LEFT, 0, width, 8);
        box->SetStyledText(FitReportFont(labelFont, {channel}, width), *wxWHITE, background, width, 8, channel);
        report.AddHeaderObject(std::move(box));
    }
    CColourScheme::SetAlternativeScheme(false);

    auto diagram = std::make_unique<CReportObject>(0, 3, 180, 110);
    // The object's own scale sets the resolution of the picture, so the object is created first.
    // It covers y = 3 to 113, which leaves 10 mm before the lines at 123.
    const wxBitmap bitmap = RenderToBitmap(diagram->GetScale(), wxSize(180, 110));
    if (bitmap.IsOk())
    {
        diagram->SetBitmap(bitmap);
        report.AddHeaderObject(std::move(diagram));
    }

    // Top of the table if there is no channel node. With one, the two lines come first and the
    // table starts at 138.
    double y = 123.0;
    if (CChannelNode* node = GetChannelNode())
    {
        wxString description = node->GetSensorDescription(false);
        // Removes these fixed parts from the sensor description to shorten the printed line.
        description.Replace(wxS(",USB"), wxEmptyString);
        description.Replace(wxS("H&V "), wxEmptyString);
        CUITimeValidation times;
        wxString width;
        CUIMainFrame* frame = GetMainFrame();
        // Without a main frame the nominal width is printed as the formatted value of 0.
        times.FormatTime(frame ? frame->GetGlobalConfig()->m_timeslotParams.NominalWidth : 0.0, width);
        const std::vector<wxString> labels = {wxS("Sensor:"), wxS("Nominal Width:")};
        const std::vector<wxString> values = {m_measEntity.SelectedChannel + wxS(" -- ") + description, width};
        // The gap between label and value is taken off the available width beforehand, since it
        // lies between the two fitted columns.
        const std::vector<double> widths = FitReportColumns(
            {{LINE_LABEL_WIDTH, WidestReportText(labelFont, labels)},
             {LINE_VALUE_WIDTH, WidestReportText(valueFont, values)}},
            ReportContentWidth() - LINES_LEFT - LINE_GAP);
        const double lines[] = {123.0, 130.5};
        for (int line = 0; line < 2; ++line)
        {
            auto label = Text(LINES_LEFT, lines[line], widths[0], 5, labels[line],
                              FitReportFont(labelFont, {labels[line]}, widths[0]));
            // Right-aligned labels end next to their values, whatever their length.
            label->SetRightAligned(true);
            report.AddHeaderObject(std::move(label));
            report.AddHeaderObject(Text(LINES_LEFT + widths[0] + LINE_GAP, lines[line], widths[1], 5, values[line],
                                        FitReportFont(valueFont, {values[line]}, widths[1])));
        }
        y = 138.0;
    }

    // Each column of the table as wide as its widest cell needs while the
    // page has room; the label row and column in the label font.
    const int rows = m_table->GetNumberRows();
    const int columns = m_table->GetNumberCols();
    // Row -1 holds the column labels and column -1 the row labels, as wxSheet numbers them. The
    // corner where they meet comes from m_cornerText instead of the sheet.
    auto cellText = [this](int row, int column) {
        return row == -1 && column == -1 ? m_cornerText : m_table->GetCellValue(wxSheetCoords(row, column));
    };
    std::vector<SReportColumn> needs;
    // Starting at -1 includes the label column, so needs has columns + 1 entries. Even a table
    // without rows or columns prints its corner cell.
    for (int column = -1; column < columns; ++column)
    {
        double needed = 0.0;
        for (int row = -1; row < rows; ++row)
            needed = std::max(needed, ReportTextWidth(row == -1 || column == -1 ? labelFont : valueFont,
                                                      cellText(row, column)));
        needs.push_back({TABLE_COLUMN_WIDTH, needed});
    }
    const std::vector<double> widths = FitReportColumns(needs, ReportContentWidth() - TABLE_LEFT);
    for (int row = -1; row < rows; ++row)
    {
        double x = TABLE_LEFT;
        for (int column = -1; column < columns; ++column)
        {
            const wxString text = cellText(row, column);
            // Widths are stored from index 0, so column -1 is at index 0 and column 0 at index 1.
            const double width = widths[static_cast<size_t>(column + 1)];
            auto cell = Text(x, y, width, 5, text,
                             FitReportFont(row == -1 || column == -1 ? labelFont : valueFont, {text}, width));
            cell->SetCentred();
            report.AddHeaderObject(std::move(cell));
            x += width;
        }
        // Rows are 5 mm apart: with the sensor lines present, the label row is at 138 and the
        // first data row at 143.
        y += 5;
    }

    // The spacer goes into the footer before the program's own footer objects are added.
    auto spacer = std::make_unique<CReportObject>(0, 12, 190, 0);
    spacer->SetSpacer(0, 0);
    report.AddFooterObject(std::move(spacer));
    AddProgramFooter(report, footerFont);
    report.SetReportTitle(wxS("Trace Report"));

    // All visible content is in the header and footer, so the body gets just an empty row. The
    // file is closed last, when everything has been added.
    WriteEmptyPageRow(report);
    report.CloseFile();
}

void CUITimeSlotFrame::OnPrint(wxCommandEvent&)
{
    // Suppresses wxWidgets log messages until the handler returns. Being declared first, it is
    // destroyed last and also covers the destruction of the report.
    wxLogNull noLog;
    wxReportCreator report;
    BuildPrintout(report);
    PresentReport(report, this);
}
