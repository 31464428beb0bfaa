// The trace window's printout: the diagram with the window's settings, pulse
// results and markers on one page, shown in the report preview.
#include "UITraceFrame.h"

#include "ChannelNode.h"
#include "ColourScheme.h"
#include "GlobalConfig.h"
#include "NumberText.h"
#include "ReportCreator.h"
#include "ReportPresenter.h"
#include "SynchronizedSheet.h"
#include "TracePrintout.h"
#include "TraceResultTables.h"
#include "UIMainFrame.h"
#include "UITimeValidation.h"
#include "UITraceDisplay.h"
#include "UITraceMarkerEntity.h"
#include "UnitConversion.h"

#include <wx/log.h>

#include <cmath>

namespace
{
wxString TimeText(double seconds)
{
    wxString text;
    CUITimeValidation().FormatTime(seconds, text);
    return text;
}
} // namespace

STracePrintout CUITraceFrame::BuildPrintoutContent()
{
    STracePrintout content;
    const CUITraceEntityBlock& entities = m_pEntitySet->Entities;
    CColourScheme::SetAlternativeScheme(true);
    for (int i = 0; i < TraceFeedCount; ++i)
    {
        const CUITraceConfigDlgEntity& trace = entities.TraceEntities[i];
        if (trace.SelectedChannel != wxS("None") && trace.View)
            content.headerLabels.push_back({trace.SelectedChannel + wxS(" ") + trace.GetMeasurandAbbreviation(),
                                            CColourScheme::GetScheme()->GetColour(ZORCOL_TRC1 + i), 13.5});
    }
    for (int j = 0; j < TraceFeedCount; ++j)
        if (entities.MathEntities[j].Enabled)
            content.headerLabels.push_back(
                {GetMathTraceLabel(j), CColourScheme::GetScheme()->GetColour(ZORCOL_TRC5 + j), 23.0});
    CColourScheme::SetAlternativeScheme(false);

    // A value column is filled for the first trace of each bound sensor.
    auto firstOfSensor = [&](int i) { return IsFirstTraceOfSensor(entities.TraceEntities, i); };
    const wxChar* const rowLabels[] = {wxS("Sensor(s)"), wxS("Trigger"),  wxS("Trg.Level"), wxS("Hysteresis"),
                                       wxS("Hold-Off"),  wxS("Dropout"), wxS("Avg-Filter")};
    for (const wxChar* label : rowLabels)
        content.settings.push_back({label, {}});
    for (int i = 0; i < TraceFeedCount; ++i)
    {
        const CUITraceConfigDlgEntity& trace = entities.TraceEntities[i];
        CChannelNode* node = firstOfSensor(i) ? ConnectedNode(trace.SelectedChannel) : nullptr;
        if (!node)
            continue;
        wxString description = node->GetSensorDescription(false);
        description.Replace(wxS(",USB"), wxEmptyString);
        description.Replace(wxS("H&V "), wxEmptyString);
        const CTriggerParams& trigger = node->Settings.Trigger;
        content.settings[0].values[i] = trace.SelectedChannel + wxS(" = ") + description;
        content.settings[1].values[i] = TriggerSourceText(trigger.TriggerSource.Get(), trigger.TriggerSlope.Get());
        content.settings[2].values[i] =
            FixedText(ConvertWattToDbm(trigger.TriggerLevel.Get()), 1) + wxS(" dBm");
        content.settings[3].values[i] = wxString::Format(wxS("%.1f dB"), trigger.TriggerHysteresis.Get());
        content.settings[4].values[i] = TimeText(trigger.TriggerHoldoff.Get());
        content.settings[5].values[i] = TimeText(trigger.TriggerDropout.Get());
        content.settings[6].values[i] =
            m_triggerMode == 1 ? wxString::Format(wxS("%d"), trace.AveragingCount) : wxString(wxS("Off"));
    }

    content.hasPulseTable = m_pPulseSheet != nullptr;
    if (m_pPulseSheet)
    {
        // The printout shows the latest sets, seen on screen or not.
        FillWaitingPulseCells();
        CUIMainFrame* main = MainFrame();
        const CPulseMeasParams pulse = main ? main->GetGlobalConfig()->m_pulseMeasParams : CPulseMeasParams();
        content.pulseTitle =
            wxString(wxS("Pulse Measurements (")) +
            (pulse.Algorithm == CPulseMeasParams::ALGORITHM_HISTOGRAM ? wxS("Histogram,")
                                                                      : wxS("Integration,")) +
            wxS(" Power related ") + FixedText(pulse.Proximal, 1) + wxS("% -- ") +
            FixedText(pulse.Mesial, 1) + wxS("% -- ") + FixedText(pulse.Distal, 1) + wxS("%)");
        for (int r = 0; r < m_pPulseSheet->GetNumberRows(); ++r)
        {
            STracePrintRow row;
            row.label = m_pPulseSheet->GetRowLabelValue(r);
            row.label.Replace(wxS("Equivalent"), wxS("Equiv."));
            for (int i = 0; i < TraceFeedCount; ++i)
            {
                if (!firstOfSensor(i))
                    continue;
                for (int k = 0; k < m_pPulseSheet->GetNumberCols(); ++k)
                    if (m_pPulseSheet->GetColLabelValue(k) == entities.TraceEntities[i].SelectedChannel)
                        row.values[i] = m_pPulseSheet->GetCellValue(wxSheetCoords(r, k));
            }
            content.pulse.push_back(row);
        }
        bool anyShown = false;
        for (const CUITraceMarker* marker : *m_pMarkerList)
            anyShown = anyShown || marker->IsVisible();
        if (anyShown && m_pMarkerSheet)
            content.markerLines = MarkerPrintLines(
                m_pMarkerSheet->GetNumberRows(), m_pMarkerSheet->GetNumberCols(),
                [this](int row, int col) { return m_pMarkerSheet->GetCellValue(wxSheetCoords(row, col)); },
                [this](int col) { return m_pMarkerSheet->GetColLabelValue(col); });
    }
    return content;
}

void CUITraceFrame::OnPrint(wxCommandEvent&)
{
    wxLogNull noLog;
    wxReportCreator report;
    WriteTracePrintout(BuildPrintoutContent(), report, [this](double scale, const wxSize& size) {
        return m_pDisplay ? m_pDisplay->RenderToBitmap(scale, size) : nullptr;
    });
    PresentReport(report, this);
}
