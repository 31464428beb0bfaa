// The numeric display's printout: a one-page report with the shown panels as
// pictures and, below them, the settings of the channels behind the
// measurement panels, opened in the report preview.
#include "ContinuousNumericalDisplay.h"

#include "CSRepository.h"
#include "ChannelNode.h"
#include "ColourScheme.h"
#include "ContinuousNumericDisplayDCPanel.h"
#include "GuiThreadCheck.h"
#include "LLChannelManager.h"
#include "NumericalEntitySet.h"
#include "NumericalReportColumns.h"
#include "NumericalReportTable.h"
#include "ReportCreator.h"
#include "ReportFooter.h"
#include "ReportLogo.h"
#include "ReportPageRow.h"
#include "ReportPresenter.h"
#include "ReportWorkFolder.h"
#include "UIContinuousNumericalFrame.h"
#include "UIMainFrame.h"

#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/log.h>

#include <memory>

namespace
{
constexpr double PICTURE_LEFT = 10.0;
constexpr double PICTURE_WIDTH = 120.0;
constexpr double PICTURE_HEIGHT = 45.0;
constexpr double PICTURE_PITCH = 45.5;

// The print colours for as long as the report is built.
class CPrintColours
{
public:
    CPrintColours() { CColourScheme::SetAlternativeScheme(true); }
    ~CPrintColours() { CColourScheme::SetAlternativeScheme(false); }
    CPrintColours(const CPrintColours&) = delete;
    CPrintColours& operator=(const CPrintColours&) = delete;
};

struct SReportFonts
{
    wxFont Title = wxFontInfo(10).Family(wxFONTFAMILY_SWISS).Italic().Bold().Underlined();
    wxFont Label = wxFontInfo(8).Family(wxFONTFAMILY_SWISS).Bold();
    wxFont Value = wxFontInfo(8).Family(wxFONTFAMILY_SWISS);
    wxFont Footer = wxFontInfo(6).Family(wxFONTFAMILY_SWISS);
};

void AddTitle(wxReportCreator& report, const SReportFonts& fonts)
{
    const std::vector<uint8_t>& logoPng = GetReportLogoPng();
    if (!logoPng.empty())
    {
        auto logo = std::make_unique<CReportObject>(5, -7, 10, 10);
        logo->SetImageData(logoPng.data(), logoPng.size());
        report.AddHeaderObject(std::move(logo));
    }
    auto title = std::make_unique<CReportObject>(16, 0, 70, 12);
    title->SetText(L"Numerical Printout");
    title->SetFont(fonts.Title);
    report.AddHeaderObject(std::move(title));
}

void AddFooter(wxReportCreator& report, const SReportFonts& fonts)
{
    auto rule = std::make_unique<CReportObject>(0, 12, 190, 0);
    rule->SetSpacer(-1, -1);
    report.AddFooterObject(std::move(rule));
    AddProgramFooter(report, fonts.Footer);
}

// The one row that gives the report its page.
void WriteBody(wxReportCreator& report)
{
    report.SetReportTitle(wxS("Numerical Report"));
    WriteEmptyPageRow(report);
    report.CloseFile();
}
} // namespace

void CUIContinuousNumericalDisplay::Print()
{
    if (!CheckGuiThread("CUIContinuousNumericalDisplay::Print"))
        return;
    // Fonts, picture conversions and files complain through the toolkit's
    // log; a printout says nothing of them.
    wxLogNull quiet;
    const SReportFonts fonts;

    std::vector<CUIContinuousNumericDisplayDCPanel*> shown;
    std::vector<SReportPanel> panels;
    for (int k = 0; k < PANEL_COUNT; ++k)
    {
        if (!m_panels[k] || !m_panelShown[k])
            continue;
        SReportPanel panel;
        {
            CCSLock guard(CS_CATEGORY_NUMERIC_PANEL, m_panels[k]->GetLock(), "CUIContinuousNumericalDisplay::Print",
                          __LINE__);
            panel.Kind = m_panels[k]->GetPanelKind();
        }
        panel.Display = DisplayIndexOfPanel(k);
        shown.push_back(m_panels[k]);
        panels.push_back(panel);
    }
    CUIContinuousNumericalMeasDlgEntity measurements[4];
    if (NumericalEntitySet* set = m_window->GetEntitySet())
    {
        CCSLock guard(CS_CATEGORY_NUMERIC_DISPLAY, m_lock, "CUIContinuousNumericalDisplay::Print", __LINE__);
        for (int m = 0; m < 4; ++m)
            measurements[m] = set->MeasEntities[m];
    }
    CLLChannelManager* manager = m_window->GetWindowChannelManager();
    const ReportSensorLookup lookup = [manager](const wxString& channel) -> std::optional<SReportSensorFacts> {
        CChannelNode* node = manager ? manager->GetConnectedChannelNode(channel) : nullptr;
        if (!node)
            return std::nullopt;
        return SReportSensorFacts{node->GetSensorDescription(false),
                                  node->Settings.ContinuousAverage.SamplingWindowLen.Get()};
    };

    wxString fileName;
    wxReportCreator report;
    {
        CPrintColours printColours;
        report.SetWorkDirectory(GetReportWorkFolder());
        AddTitle(report, fonts);
        double y = 8.0;
        for (CUIContinuousNumericDisplayDCPanel* panel : shown)
        {
            auto picture = std::make_unique<CReportObject>(PICTURE_LEFT, y, PICTURE_WIDTH, PICTURE_HEIGHT);
            picture->SetBitmap(panel->RenderToBitmap(picture->GetScale(), wxSize(120, 45)));
            report.AddHeaderObject(std::move(picture));
            y += PICTURE_PITCH;
        }
        y += 5.0;
        AddNumericalSettingsTable(report, y, PlanNumericalReportColumns(panels, measurements, lookup), fonts.Label,
                                  fonts.Value);
        AddFooter(report, fonts);
        WriteBody(report);
    }
    // Rendering laid the panels out for the pictures; the screen gets its
    // own layout back with the next paint.
    for (CUIContinuousNumericDisplayDCPanel* panel : shown)
        panel->Refresh(false);
    CUIMainFrame* mainFrame = m_window->GetWindowMainFrame();
    PresentReport(report, mainFrame ? static_cast<wxWindow*>(mainFrame) : static_cast<wxWindow*>(m_window));
}
