// What the global settings dialogs change in a trace window: a loaded
// signal template (averaging, time and power axes) and applied pulse
// measurement settings.
#include "UITraceFrame.h"

#include "ChannelNode.h"
#include "LLChannelManager.h"
#include "PulseParams.h"
#include "SignalTemplates.h"
#include "TracePulseFeeds.h"
#include "TraceScaleSteps.h"
#include "UIMainFrame.h"
#include "UITimeValidation.h"
#include "UITraceDiagDlgEntity.h"
#include "UITraceDisplay.h"
#include "UnitConversion.h"

#include <wx/textctrl.h>

#include <algorithm>

void CUITraceFrame::ApplySignalTemplate(const SSignalTemplate& values)
{
    for (int feed = 0; feed < TraceFeedCount; ++feed)
    {
        CUITraceConfigDlgEntity& record = GetTraceRecord(feed);
        if (record.SelectedChannel.empty() || record.SelectedChannel == wxS("None"))
            continue;
        record.AveragingCount = values.TraceAveragingCount;
    }
    // The time axis: ten divisions over the span, the offset at the left.
    const double perDivision = values.TraceTimeSpan / 10.0;
    CUITimeValidation times;
    wxString text;
    times.FormatTime(perDivision, text);
    if (wxTextCtrl* field = GetTimePerDivField())
        field->ChangeValue(text);
    SetTimeAxis(values.TraceTimeOffset, 0, perDivision);
    UpdateTimeScaleFields();
    SendTraceTimeToSensors();
    SendTraceOffsetTimeToSensors(true);
    UpdateTriggerMarks();

    // The power axis from the started channels' limits.
    CUIMainFrame* frame = m_mainFrame;
    CLLChannelManager* manager = GetChannelManager();
    if (frame && manager && manager->IsAnySensorConnected())
    {
        bool started = false;
        double upper = 0.0;
        double lower = 0.0;
        for (CChannelNode* node = frame->GetFirstListNode(manager); node; node = node->GetNext())
        {
            if (!node->RunState.Running)
                continue;
            const double offset = node->Settings.RfPath.Attenuation.GetValueAt(node->Settings.GetFrequency());
            const double top = ConvertDbToLinear(offset) * 0.001 + node->MaxPower;
            const double bottom = node->ParamTable.GetEntry(8, 5).m_currentValue;
            upper = started ? std::max(upper, top) : top;
            lower = started ? std::min(lower, bottom) : bottom;
            started = true;
        }
        const wxString unit = GetDiagramRecord().YAxis.GetUnit();
        const bool db = unit == DiagramUnitDbm || unit == DiagramUnitDbuv;
        // A logarithmic scale needs powers above 0 W.
        if (started && upper > 0.0 && (!db || lower > 0.0))
        {
            double perDiv = 0.0;
            double reference = 0.0;
            if (db)
            {
                const bool dbuv = unit == DiagramUnitDbuv;
                const double top = dbuv ? ConvertWattToDbuv(upper) : ConvertWattToDbm(upper);
                const double bottom = dbuv ? ConvertWattToDbuv(lower) : ConvertWattToDbm(lower);
                perDiv = RoundUpToScaleStep((top - bottom) / 10.0);
                reference = perDiv * 7.0 + bottom;
            }
            else
            {
                perDiv = RoundToScaleStep(upper) / 10.0;
                reference = perDiv * 7.0;
            }
            if (perDiv > 0.0)
            {
                SetPowerAxis(reference, 7, perDiv, unit);
                if (HvZOR::CUITraceDisplay* display = GetTraceDisplay())
                    display->ApplyDiagramSettings();
                UpdatePowerScaleFields();
            }
        }
    }
    wxCommandEvent empty;
    OnYAutoScale(empty);
}

void CUITraceFrame::ApplyPulseSettings(CLLChannelManager& manager)
{
    // Only while the diagram's pulse measurement node is ticked, marked or
    // not; to each feed whose pulses the window analyses (two feeds of one
    // sensor send the set twice).
    const CUITraceDiagDlgEntity& diagram = GetDiagramRecord();
    if (!diagram.IsPulseMeasurementOn())
        return;
    for (int feed = 0; feed < TraceFeedCount; ++feed)
    {
        if (!IsPulseAnalysisOn(diagram, m_pEntitySet->Entities.TraceEntities, feed))
            continue;
        if (CChannelNode* node = manager.GetConnectedChannelNode(GetTraceRecord(feed).SelectedChannel))
            manager.ApplyPulseParameters(node);
    }
    // What the table shows was measured with the settings before.
    RebuildPulseTable();
}
