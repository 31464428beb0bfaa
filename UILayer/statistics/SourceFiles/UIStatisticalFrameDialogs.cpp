// The statistics window's dialogs (measurement, diagram, marker), what they
// tell the window, the main window's notifications and the printout.
#include "UIStatisticalFrame.h"

#include "CSRepository.h"
#include "ChannelList.h"
#include "ChannelNode.h"
#include "ColourScheme.h"
#include "HelpTopic.h"
#include "LLChannelManager.h"
#include "NumberText.h"
#include "ReportCreator.h"
#include "ReportFooter.h"
#include "ReportPresenter.h"
#include "ReportTextFit.h"
#include "ReportWorkFolder.h"
#include "StatisticsCurves.h"
#include "StatisticsFieldRules.h"
#include "UIStatisticalConfigDlg.h"
#include "UIStatisticalDiagramDlg.h"
#include "UIStatisticalDisplay.h"
#include "UIStatisticalMarkerDlg.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/log.h>
#include <wx/imagpng.h>
#include <wx/mstream.h>

namespace HvZOR
{
namespace
{
constexpr int WindowHelpTopic = 6390;
const long DialogStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;
} // namespace

// --- Measurement dialog ---

void CUIStatisticalFrame::OnMeasConfigButtonClick(wxCommandEvent&)
{
    // A pointer that is set means the dialog is open, so a second request brings it to the front.
    // OnMeasDialogClosed clears the pointer and thereby allows a new one.
    if (m_measDialog)
    {
        m_measDialog->Raise();
        return;
    }
    m_measDialog = new CUIStatisticalConfigDlg(this, 3, wxS("Configuration"), wxDefaultPosition, wxDefaultSize,
                                               DialogStyle);
    // The lookup is handed over before UpdateMeasDlgChannels fills the dialog, so the limits are
    // there when the values arrive.
    m_measDialog->SetLimitLookup(GetLimitLookup());
    m_measDialog->Show();
    m_measDialogOpen = true;
    UpdateMeasDlgChannels(m_entity.Meas);
    // Stays disabled until OnMeasDialogClosed enables it again.
    m_pMeasConfigBtn->Enable(false);
    m_measDialog->Enable(true);
}

void CUIStatisticalFrame::UpdateMeasDlgChannels(const CUIStatisticMeasEntityContainer& container)
{
    // Does nothing without a dialog, so callers need not test for one.
    if (!m_measDialog)
        return;
    wxArrayString names;
    CLLChannelManager* manager = GetSensorManager();
    // Without a manager or a channel list the names stay empty, and the dialog still gets its
    // settings.
    if (CChannelList* channels = manager ? manager->GetChannelList() : nullptr)
        channels->GetChannelNamesForFunction(GetFunctionIndex(), names);
    m_measDialog->SetMeasContainer(container, names, m_entity.Diagram.Plot.WindowName);
}

void CUIStatisticalFrame::RestartChangedChannels(const CUIStatisticMeasEntityContainer& current,
                                                 const CUIStatisticMeasEntityContainer& other, bool stop)
{
    // Channels start and stop only while the main window measures.
    if (!IsSendingToSensors())
        return;
    for (int slot = 0; slot < SlotCount(); ++slot)
    {
        // The comparison works the same in both directions, so the stopping and the starting call
        // pick the same slots. If A, B becomes A, C, just the second slot is stopped and started,
        // and A keeps measuring.
        if (current.ChannelEntities[slot].SelectedChannel == other.ChannelEntities[slot].SelectedChannel)
            continue;
        if (stop)
            StopMeasurementChannel(slot, true);
        else
            StartMeasurementChannel(slot);
    }
}

void CUIStatisticalFrame::UpdateMeasConfigGlobalEntity(wxCommandEvent&)
{
    if (!m_measDialog)
        return;
    CUIStatisticMeasEntityContainer applied;
    m_measDialog->GetMeasContainer(applied);
    // Compares the old channel name of each slot with the new settings, so it has to run before
    // m_entity.Meas is replaced.
    for (int i = 0; i < StatisticChannelCount; ++i)
        DropKeptKeysIfRebound(m_entity.Meas.ChannelEntities[i].SelectedChannel, applied.ChannelEntities[i]);
    // Stops the slots whose channel changes while m_entity still holds the old channels. Their
    // restart is the last step, after the new settings have been stored and sent.
    RestartChangedChannels(m_entity.Meas, applied, true);
    // The assignment below overwrites the old channel names, which the last call still needs to
    // find the slots to start.
    const CUIStatisticMeasEntityContainer previous = m_entity.Meas;
    {
        CCSLock lock(CS_CATEGORY_STATISTICS_FRAME, m_lock, "HvZOR::CUIStatisticalFrame::UpdateMeasConfigGlobalEntity",
                     __LINE__);
        // The dialog's values were collected in a local container first, so the lock is held for a
        // single assignment.
        m_entity.Meas = applied;
    }
    SendDistributionFunctionIfKindChanged();
    SendStatisticsTimingAll();
    RefreshAfterEntityChange();
    // The roles are swapped: the entity now holds the new channels and previous the old ones.
    // Slots with an unchanged channel are left alone again.
    RestartChangedChannels(m_entity.Meas, previous, false);
}

void CUIStatisticalFrame::OnMeasDialogClosed(wxCommandEvent&)
{
    m_pMeasConfigBtn->Enable(true);
    m_measDialogOpen = false;
    // Clears the pointer without deleting the dialog. The handlers in this file test it before
    // use, so notifications that come later do nothing.
    m_measDialog = nullptr;
}

// --- Diagram dialog ---

void CUIStatisticalFrame::OnDiagramConfigButtonClick(wxCommandEvent&)
{
    if (m_diagramDialog)
    {
        m_diagramDialog->Raise();
        return;
    }
    // The kind comes from the choice field, and it decides which Y fields the dialog offers.
    const int dist = DistributionFunctionIndex(m_pDistFunc->GetValue());
    const bool linear = dist == DIST_CCDF_LIN || dist == DIST_CDF_LIN;
    const bool pdf = dist == DIST_PDF_LIN;
    m_diagramDialog = new CUIStatisticalDiagramDlg(this, m_diagramDialogPage, 1, wxS("Diagram Configuration"),
                                                   wxDefaultPosition, wxDefaultSize, DialogStyle | 0x80);
    double lower = 0.0;
    double upper = 0.0;
    // The limits for the X scale depend on the sensors in use and are read at each opening. A
    // dialog that is already open keeps the ones it was given.
    GetXPerDivLimits(lower, upper);
    // Filled before it is shown: its title names the window, and a longer
    // title widens it, which it does before it is on screen.
    m_diagramDialog->SetDiagramEntity(m_entity.Diagram, StatisticsDivisions, static_cast<float>(lower),
                                      static_cast<float>(upper), 10000.0f);
    // At most one of the two flags is set. With the remaining distribution kinds both are false.
    m_diagramDialog->EnableYAxisFields(linear, pdf);
    m_diagramDialog->Show();
    m_pTraceDiagramBtn->Enable(false);
    m_diagramDialogOpen = true;
}

void CUIStatisticalFrame::UpdateDiagConfigGlobalEntity(wxCommandEvent&)
{
    if (!m_diagramDialog)
        return;
    {
        CCSLock lock(CS_CATEGORY_STATISTICS_FRAME, m_lock, "HvZOR::CUIStatisticalFrame::UpdateDiagConfigGlobalEntity",
                     __LINE__);
        // The dialog writes straight into the entity, so the whole transfer has to be under the
        // lock. Sending and redrawing follow after its release.
        m_diagramDialog->GetDiagramEntity(m_entity.Diagram);
    }
    SendScaleRangeAll();
    RefreshAfterScaleChange();
}

void CUIStatisticalFrame::OnDiagramDialogClosed(wxCommandEvent&)
{
    // The page is read while the pointer is still set, and the next dialog opens on it.
    if (m_diagramDialog)
        m_diagramDialogPage = m_diagramDialog->GetSelectedPage();
    m_diagramDialogOpen = false;
    m_pTraceDiagramBtn->Enable(true);
    m_diagramDialog = nullptr;
}

void CUIStatisticalFrame::OnCheckFocusPoint(wxCommandEvent& event)
{
    if (!m_diagramDialogOpen || !m_diagramDialog)
        return;
    // The proposal joins the measurement settings of the window with the axes being edited in the
    // dialog. The limits therefore fit what would be applied, while m_entity stays as it is.
    CUIStatisticEntity proposed = m_entity;
    proposed.Diagram.Axes = m_diagramDialog->GetEntity().Axes;
    int first = 0;
    int last = StatisticsDivisions;
    GetFocusPointLimits(first, last, proposed, GetLimitLookup());
    // The answer replaces the question in the same event, so it reaches a sender that has the
    // event handled at once and reads it afterwards. Without an open dialog the number stays as it
    // was sent.
    event.SetInt(ClampReferenceDivision(event.GetInt(), first, last));
}

void CUIStatisticalFrame::OnCheckPowerPerDiv(wxCommandEvent& event)
{
    if (!m_diagramDialogOpen || !m_diagramDialog)
        return;
    double value = NumberText().ToDouble(event.GetString());
    const CUIStatisticalDiagramEntity copy = m_diagramDialog->GetEntity();
    // The fit works on value itself, so the text sent back may differ from the one received. The
    // number in the event says whether the fit succeeded: 1 for yes, 0 for no.
    const bool ok = FitXPowerPerDiv(value, copy);
    event.SetInt(ok ? 1 : 0);
    // The reply has three decimals, so 0.12345 goes back as "0.123". Format may write a decimal
    // comma under some locales, which the next line normalises.
    wxString text = wxString::Format(wxS("%.3f"), value);
    NormalizeDecimalPoint(text);
    event.SetString(text);
}

// --- Marker dialog ---

int CUIStatisticalFrame::ShowMarkerDialog(CUIStatisticalMarkerDlg& dialog)
{
    return dialog.ShowModal();
}

void CUIStatisticalFrame::FillMarkerDlgValues(const CUIMarkerEntity& marker)
{
    if (!m_markerDialog)
        return;
    const CPlotAxis& xAxis = m_display->GetXAxis();
    // The reference division is at 0 dB. With the reference at division 4 and 2 dB per division
    // the left edge is at -8.
    const double left = -xAxis.m_referencePosition * xAxis.m_valuePerDivision;
    const double right = left + StatisticsDivisions * xAxis.m_valuePerDivision;
    // The dialog gets the edges of the visible area along with the marker values. They come from
    // the display, so they match the view at the moment of the call.
    m_markerDialog->SetMarkerValues(marker, left, right, m_display->GetYBottomValue(), m_display->GetYTopValue(),
                                    m_entity.Diagram.Plot.WindowName);
}

void CUIStatisticalFrame::OnMarkerConfigButtonClick(wxCommandEvent&)
{
    // The dialog runs modally from this method, so a pointer that is set means an earlier call has
    // not returned yet.
    if (m_markerDialog)
        return;
    const bool pdf = m_pDistFunc->GetValue() == DistributionFunctionName(DIST_PDF_LIN);
    CUIStatisticalMarkerDlg dialog(pdf, this, 1, wxS("UIStatsMarkerDlg"), wxDefaultPosition, wxDefaultSize,
                                   DialogStyle);
    // The dialog is a local object, and the member points to it just while it runs. Through it
    // OnMarkerValuesApplied and MoveMarkersToView reach the open dialog.
    m_markerDialog = &dialog;
    FillMarkerDlgValues(m_entity.Marker);
    // No lock is held while the dialog runs: its notifications take it.
    if (ShowMarkerDialog(dialog) == 5100)
    {
        dialog.GetMarkerValues(m_entity.Marker);
        UpdateDisplayOnConfigChanges();
    }
    // Has to be cleared on the way out, whatever the result was, because the dialog is destroyed
    // when the method returns and the pointer would dangle.
    m_markerDialog = nullptr;
}

void CUIStatisticalFrame::OnMarkerValuesApplied(wxCommandEvent&)
{
    if (!m_markerDialog)
        return;
    {
        CCSLock lock(CS_CATEGORY_STATISTICS_FRAME, m_lock, "HvZOR::CUIStatisticalFrame::OnMarkerValuesApplied",
                     __LINE__);
        // Arrives while OnMarkerConfigButtonClick is still inside the modal dialog, the one time
        // the pointer is set. The lock can be taken here because that method does not hold it.
        m_markerDialog->GetMarkerValues(m_entity.Marker);
    }
    UpdateDisplayOnConfigChanges();
}

// --- Main window notifications ---

void CUIStatisticalFrame::ClampSamplesAndSend(bool updateInfoLines)
{
    // The stored sample count may lie outside the limits after a change in the main window. It is
    // limited anew against the present settings, stored under the lock and then sent.
    const double samples = ClampTotalSamples(m_entity.Meas.SensorParams.Aquisition.TotalSamples, m_entity.Meas,
                                             GetLimitLookup());
    {
        CCSLock lock(CS_CATEGORY_STATISTICS_FRAME, m_lock, "HvZOR::CUIStatisticalFrame::ClampSamplesAndSend",
                     __LINE__);
        m_entity.Meas.SensorParams.Aquisition.TotalSamples = samples;
    }
    SendStatisticsTimingAll();
    // An open measurement dialog is filled again, so that it shows the limited sample count and
    // does not bring the old one back when it is applied.
    if (m_measDialog)
        UpdateMeasDlgChannels(m_entity.Meas);
    if (updateInfoLines)
        UpdateChannelInfoLines();
}

void CUIStatisticalFrame::OnVideoBandwidthChanged(wxCommandEvent&)
{
    ClampSamplesAndSend(true);
}

void CUIStatisticalFrame::OnStatisticsSettingsChanged(wxCommandEvent&)
{
    // This handler and OnGatesChanged split the work by the gate number. With gate 0 the
    // statistics settings matter and a change of the gates is ignored; with another gate it is the
    // other way round.
    if (m_entity.Meas.SensorParams.Aquisition.GateNumber == 0)
        ClampSamplesAndSend(false);
}

void CUIStatisticalFrame::OnGatesChanged(wxCommandEvent&)
{
    if (m_entity.Meas.SensorParams.Aquisition.GateNumber != 0)
        ClampSamplesAndSend(false);
}

void CUIStatisticalFrame::OnHelp(wxHelpEvent&)
{
    ShowHelpTopic(WindowHelpTopic);
}

// --- Copy ---

bool CUIStatisticalFrame::CopyStatisticsConfigFrom(INumericConfigWindow& other)
{
    // The source has to be another statistics window. A different kind of window, or a null result
    // of the cast, gives false with nothing changed, and copying a window onto itself counts as
    // done.
    auto* source = dynamic_cast<CUIStatisticalFrame*>(&other);
    if (!source)
        return false;
    if (source == this)
        return true;
    {
        CCSLock lock(CS_CATEGORY_STATISTICS_FRAME, m_lock, "HvZOR::CUIStatisticalFrame::CopyConfigFrom", __LINE__);
        m_entity = source->m_entity;
        // The copied settings are brought into range before anything is filled, sent or drawn from
        // them.
        KeepStatisticsRanges(m_entity);
        // The choices are filled first, so that the mode taken over from the source can be
        // selected among them.
        FillMoveZoomChoices();
        m_moveZoomMode = source->m_moveZoomMode;
        m_display->SetInteractionMode(m_moveZoomMode);
        SelectMoveZoomChoice(m_moveZoomMode);
        // The copy brought the name of the source along. It is replaced by this window's own
        // title, which the dialogs show.
        m_entity.Diagram.Plot.WindowName = GetTitle();
    }
    SendDistributionFunctionIfKindChanged();
    SendStatisticsTimingAll();
    RefreshAfterEntityChange();
    if (m_measDialogOpen)
        UpdateMeasDlgChannels(m_entity.Meas);
    // The measurement settings are sent first and the scales after them. The display is brought up
    // to date last, when both are in place.
    SendScaleRangeAll();
    RefreshAfterScaleChange();
    UpdateDisplayOnConfigChanges();
    return true;
}

void CUIStatisticalFrame::CopyConfigFrom(INumericConfigWindow& other)
{
    CopyStatisticsConfigFrom(other);
}

// --- Printout ---

namespace
{
// The toolkit's log is quiet, and the screen colours are back, however the
// printout ends.
class CPrintoutScope
{
public:
    explicit CPrintoutScope(std::function<void()> reload) : m_reload(std::move(reload))
    {
        // The switch and the reload belong together: changing the scheme alone would leave the
        // window with the colours it has already loaded.
        CColourScheme::SetAlternativeScheme(true);
        if (m_reload)
            m_reload();
    }
    ~CPrintoutScope() { RestoreScreenColours(); }
    void RestoreScreenColours()
    {
        if (m_restored)
            return;
        // Set before the work is done, so the colours are restored once even though Printout calls
        // this itself and the destructor calls it again.
        m_restored = true;
        CColourScheme::SetAlternativeScheme(false);
        if (m_reload)
            m_reload();
    }

private:
    // Silences the log for as long as the scope object lives, which includes both reloads.
    // Restoring the colours early does not end it.
    wxLogNull m_quiet;
    std::function<void()> m_reload;
    bool m_restored = false;
};

wxFont SwissFont(int points, wxFontStyle style, wxFontWeight weight, bool underlined)
{
    return wxFont(points, wxFONTFAMILY_SWISS, style, weight, underlined);
}

std::unique_ptr<CReportObject> TextElement(double x, double y, double width, double height, const wxString& text,
                                           const wxFont& font, bool rightAligned = false)
{
    // The element belongs to the caller, who moves it on into the report.
    auto element = std::make_unique<CReportObject>(x, y, width, height);
    element->SetTextString(text);
    element->SetFont(font);
    element->SetRightAligned(rightAligned);
    return element;
}

// The page header's small picture: the program's own, as PNG bytes.
std::vector<unsigned char> HeaderPicture()
{
    wxImage image(10, 10);
    image.SetRGB(wxRect(0, 0, 10, 10), 0, 70, 140);
    // Leaves a border two pixels wide: the white area covers pixels 2 to 7 of 0 to 9 in both
    // directions.
    image.SetRGB(wxRect(2, 2, 6, 6), 255, 255, 255);
    // Saving as PNG needs a registered handler. It is added just when there is none, and wxImage
    // then owns it.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxMemoryOutputStream stream;
    // A failed or empty save gives an empty vector. Printout then adds the header object without a
    // picture and carries on.
    if (!image.SaveFile(stream, wxBITMAP_TYPE_PNG) || stream.GetSize() == 0)
        return {};
    std::vector<unsigned char> bytes(stream.GetSize());
    stream.CopyTo(bytes.data(), bytes.size());
    return bytes;
}
} // namespace

void CUIStatisticalFrame::PresentPrintout(wxReportCreator& report)
{
    PresentReport(report, this);
}

void CUIStatisticalFrame::Printout()
{
    if (!m_display)
        return;
    // Has to exist before the diagram is rendered, so that the bitmap gets the colours of the
    // alternative scheme.
    CPrintoutScope scope([this] { ReloadColours(); });
    const wxFont title = SwissFont(10, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_BOLD, true);
    const wxFont footer = SwissFont(6, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false);
    const wxFont labels = SwissFont(8, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false);
    const wxFont values = SwissFont(8, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false);

    wxReportCreator report;
    report.SetDeleteFileOnDestruction(true);
    report.SetWorkDirectory(GetReportWorkFolder());
    {
        auto picture = std::make_unique<CReportObject>(5, -7, 10, 10);
        const std::vector<unsigned char> png = HeaderPicture();
        if (!png.empty())
            picture->SetImageData(png.data(), png.size());
        report.AddHeaderObject(std::move(picture));
    }
    report.AddHeaderObject(TextElement(16, 0, 70, 12, wxS("Statistic Printout"), title));

    const CStatisticsSensorParams& params = m_entity.Meas.SensorParams;
    const wxString gateText =
        params.Aquisition.GateNumber != 0 ? wxString::Format(wxS("[%d]"), params.Aquisition.GateNumber) : wxString();
    const wxString kindText = DistributionFunctionName(params.DistFunc);
    const CColourScheme* scheme = CColourScheme::GetScheme();
    const ZORCOL traceColours[] = {ZORCOL_TRC1, ZORCOL_TRC2, ZORCOL_TRC3, ZORCOL_TRC4};
    // One box per shown channel, each as wide as its text needs while the
    // page has room, side by side from 70 mm.
    std::vector<int> boxSlots;
    std::vector<wxString> boxTexts;
    std::vector<SReportColumn> boxNeeds;
    // The three vectors grow together, so one index stands for the same box in each of them and in
    // boxWidths. The slot is kept separately because inactive slots are passed over and the colour
    // goes by slot, not by box.
    for (int slot = 0; slot < SlotCount(); ++slot)
    {
        if (!IsMeasurementActive(slot))
            continue;
        boxSlots.push_back(slot);
        // With channel "A" and gate 2 the text is "A.[2]" followed by the function name. Without a
        // gate it is "A." and the name.
        boxTexts.push_back(m_entity.Meas.ChannelEntities[slot].SelectedChannel + wxS(".") + gateText + kindText);
        boxNeeds.push_back({29.0, ReportTextWidth(labels, boxTexts.back())});
    }
    // The gaps lie between the boxes, one fewer than there are boxes, so three boxes give up 1 mm
    // to them. Subtracting 1.0 makes the sum a double: with no box it is -1, which max turns into
    // 0, and not a huge unsigned number.
    const double boxGap = 0.5;
    const double boxesLeft = 70.0;
    const std::vector<double> boxWidths = FitReportColumns(
        boxNeeds, ReportContentWidth() - boxesLeft - boxGap * std::max<double>(0.0, boxNeeds.size() - 1.0));
    double boxX = boxesLeft;
    for (size_t box = 0; box < boxSlots.size(); ++box)
    {
        const double width = boxWidths[box];
        auto element = std::make_unique<CReportObject>(boxX, 0, width, 8);
        element->SetStyledText(FitReportFont(labels, {boxTexts[box]}, width), *wxWHITE,
                               scheme->GetColour(traceColours[boxSlots[box]]), width, 8, boxTexts[box]);
        report.AddHeaderObject(std::move(element));
        boxX += width + boxGap;
    }
    {
        auto diagram = std::make_unique<CReportObject>(0, 3, 185, 150);
        // The bitmap is rendered at the size and scale of its report object. If rendering fails,
        // the object is still added, just without a picture.
        const wxBitmap bitmap = m_display->RenderToBitmap(diagram->GetScale(), wxSize(185, 150));
        if (bitmap.IsOk())
            diagram->SetBitmap(bitmap);
        report.AddHeaderObject(std::move(diagram));
    }
    // The sensors and the sample count of each listed channel, in columns
    // that take what their texts need while the page has room.
    std::vector<std::pair<wxString, wxString>> listed;
    CLLChannelManager* manager = GetSensorManager();
    for (int slot = 0; slot < SlotCount(); ++slot)
    {
        if (!IsMeasurementActive(slot) || !manager)
            continue;
        const wxString& name = m_entity.Meas.ChannelEntities[slot].SelectedChannel;
        // A channel that is not connected has no node and is left out here, although its box in
        // the header stays. This list can therefore be shorter than the row of boxes.
        CChannelNode* node = manager->GetConnectedChannelNode(name);
        if (!node)
            continue;
        wxString description = node->GetSensorDescription(false);
        description.Replace(wxS(",USB"), wxEmptyString);
        description.Replace(wxS("H&V "), wxEmptyString);
        listed.emplace_back(name + wxS(" = ") + description, params.Aquisition.FormatSampleCount());
    }
    const std::vector<wxString> lineLabels = {wxS("Sensor(s):"), wxS("Points:")};
    // The second line starts two line heights below the first, 158 + 2 * 4.2333333, which leaves
    // one line free between them. Both positions go with the two labels by index.
    const double lines[] = {158, 166.4666666};
    const double lineHeight = 4.2333333;
    const double labelGap = 1.0;
    // The first column holds the labels and the channels follow, so channel k uses widths[k + 1].
    // Each channel column is measured by the wider of its two texts.
    std::vector<SReportColumn> needs = {{20.0, WidestReportText(labels, lineLabels)}};
    for (const auto& entry : listed)
        needs.push_back({45.0, WidestReportText(values, {entry.first, entry.second})});
    // The one gap, between the labels and the first channel, is taken off before the width is
    // shared out, and x adds it back below.
    const std::vector<double> widths = FitReportColumns(needs, ReportContentWidth() - labelGap);
    for (int line = 0; line < 2; ++line)
        report.AddHeaderObject(TextElement(0, lines[line], widths[0], lineHeight, lineLabels[line],
                                           FitReportFont(labels, {lineLabels[line]}, widths[0]), true));
    double x = widths[0] + labelGap;
    for (size_t k = 0; k < listed.size(); ++k)
    {
        const double width = widths[k + 1];
        const wxString texts[] = {listed[k].first, listed[k].second};
        for (int line = 0; line < 2; ++line)
            report.AddHeaderObject(TextElement(x, lines[line], width, lineHeight, texts[line],
                                               FitReportFont(values, {texts[line]}, width)));
        x += width;
    }

    auto spacer = std::make_unique<CReportObject>(0, 190, 12, 0);
    spacer->SetSpacer(0, 0);
    report.AddFooterObject(std::move(spacer));
    AddProgramFooter(report, footer);
    report.SetReportTitle(wxS("Statistics Report"));

    // Static storage keeps the character valid after the method returns, whether or not the report
    // object holds on to the pointer.
    static const wchar_t empty[] = L"";
    // The visible content is in the header and the footer, and the body is a single row without
    // size. The row is added before the section is written, and the file is closed before the
    // report is presented.
    report.BeginSection();
    auto row = std::make_unique<CReportObject>(0, 0, 0, 0);
    row->SetCharSource(empty, 1);
    row->SetRightAligned(true);
    report.AddObject(std::move(row));
    report.WriteSectionDefinition();
    report.WriteSectionData();
    report.WriteSectionEnd();
    report.EndSection();
    report.CloseFile();

    // The window gets its screen colours back before the report is shown, not when the user is
    // done with it. The destructor then finds the work done, and the log stays quiet until the
    // method ends.
    scope.RestoreScreenColours();
    PresentPrintout(report);
}

void CUIStatisticalFrame::OnPrint(wxCommandEvent&)
{
    Printout();
}
} // namespace HvZOR
