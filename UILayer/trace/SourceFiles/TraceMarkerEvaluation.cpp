#include "TraceMarkerEvaluation.h"

#include "TraceDisplayData.h"
#include "TraceSamplePosition.h"
#include "TraceUnitMode.h"
#include "UITraceDiagDlgEntity.h"
#include "UITraceMarkerEntity.h"
#include "UnitConversion.h"
#include "UnitTexts.h"

#include <algorithm>
#include <cmath>

namespace
{
const wxChar* const NoReference = wxS("None");

bool IsDisplayTrace(int trace)
{
    return trace >= 0 && trace < TraceDisplayTraceCount;
}
} // namespace

CTraceMarkerEvaluator::CTraceMarkerEvaluator(const ITraceDisplayData& data, CUITraceMarkerList& markers,
                                             double mesialPercent)
    : m_data(data), m_markers(markers), m_mesialPercent(mesialPercent)
{
}

int CTraceMarkerEvaluator::PointCount() const
{
    return std::min(m_data.GetPointCount(), TraceMaxPoints);
}

bool CTraceMarkerEvaluator::HasTimeBase() const
{
    const double start = m_data.GetTimeStart();
    const double stop = m_data.GetTimeStop();
    return PointCount() >= 2 && std::isfinite(start) && std::isfinite(stop) && stop > start;
}

double CTraceMarkerEvaluator::PositionOf(double time) const
{
    // A marker put on a sample (a peak, a next peak) keeps that sample: the
    // way back from its time may land a hair short of it, and the searches
    // that truncate the position would start one sample early.
    return PointSamplePosition(time, m_data.GetTimeStart(), m_data.GetTimeStop(), PointCount());
}

double CTraceMarkerEvaluator::TimeOfPosition(double position) const
{
    return TimeOfPointSamplePosition(position, m_data.GetTimeStart(), m_data.GetTimeStop(), PointCount());
}

const double* CTraceMarkerEvaluator::Samples(int trace) const
{
    return m_data.GetSamples(trace);
}

void CTraceMarkerEvaluator::EvaluateMarkers()
{
    for (wxCUITraceMarkerListNode* node = m_markers.GetFirst(); node; node = node->GetNext())
    {
        node->GetData()->SetValid(false);
        node->GetData()->SetDeltaValid(false);
    }
    for (wxCUITraceMarkerListNode* node = m_markers.GetFirst(); node; node = node->GetNext())
    {
        int budget = static_cast<int>(m_markers.GetCount());
        EvaluateMarker(node->GetData(), budget);
    }
    for (wxCUITraceMarkerListNode* node = m_markers.GetFirst(); node; node = node->GetNext())
        ComputeMarkerDeltas(node->GetData());
}

bool CTraceMarkerEvaluator::CanMeasure(const CUITraceMarker& marker) const
{
    const int trace = marker.GetTraceIndex();
    if (trace == CUITraceMarker::NO_TRACE)
        return true;
    return IsDisplayTrace(trace) && m_data.IsTraceSelected(trace);
}

CUITraceMarker* CTraceMarkerEvaluator::FindReference(const CUITraceMarker& marker) const
{
    if (marker.GetReferenceName() == NoReference)
        return nullptr;
    return m_markers.FindMarker(marker.GetReferenceName());
}

void CTraceMarkerEvaluator::EvaluateMarker(CUITraceMarker* marker, int& budget)
{
    // The chain of references is walked down first and evaluated from its
    // end, so a long chain needs no deep recursion.
    m_chain.clear();
    CUITraceMarker* current = marker;
    while (current && budget > 0 && !current->IsValid())
    {
        --budget;
        if (!CanMeasure(*current))
        {
            m_chain.push_back({current, nullptr, true});
            break;
        }
        CUITraceMarker* reference = FindReference(*current);
        m_chain.push_back({current, reference, false});
        current = reference;
    }
    for (auto entry = m_chain.rbegin(); entry != m_chain.rend(); ++entry)
    {
        if (entry->blocked || (entry->reference && !entry->reference->IsValid()))
            continue;
        Compute(*entry->marker, entry->reference);
    }
}

void CTraceMarkerEvaluator::Compute(CUITraceMarker& marker, const CUITraceMarker* reference)
{
    const wxString& yUnit = m_data.GetYUnit();
    double refTime = marker.GetTimePosition();
    double refLevel = marker.GetPowerLevelIn(yUnit);
    int refIndex = CUITraceMarker::NO_TRACE;
    if (reference)
    {
        refTime = reference->GetTimePosition();
        refLevel = reference->GetPowerLevelIn(yUnit);
        refIndex = reference->GetTraceIndex();
    }
    double t = marker.GetTimePosition();
    double value = marker.GetPowerLevelIn(yUnit);
    double dT = 0.0;
    double dP = 0.0;
    const int trace = marker.GetTraceIndex();
    switch (marker.GetType())
    {
    case CUITraceMarker::TYPE_FIXED_TIME:
        value = TraceValueAt(trace, t);
        break;
    case CUITraceMarker::TYPE_AUTO_PEAK:
        value = FindTracePeak(trace, t);
        break;
    case CUITraceMarker::TYPE_REL_TIME:
        t = marker.GetTimeOffset() + refTime;
        value = TraceValueAt(trace, t);
        dT = t - refTime;
        dP = TraceValueAt(refIndex, t) - refLevel;
        break;
    case CUITraceMarker::TYPE_REL_POWER:
        value = OffsetLevel(refLevel, yUnit, marker.GetRelPowerValue(), marker.GetRelPowerUnit());
        break;
    case CUITraceMarker::TYPE_REL_POWER_LEFT:
    case CUITraceMarker::TYPE_REL_POWER_RIGHT:
    {
        const double level =
            OffsetLevel(refLevel, yUnit, marker.GetRelPowerValue(), marker.GetRelPowerUnit());
        t = FindLevelCrossing(refIndex, level, refTime,
                              marker.GetType() == CUITraceMarker::TYPE_REL_POWER_RIGHT);
        value = TraceValueAt(trace, t);
        dT = t - refTime;
        dP = value - refLevel;
        break;
    }
    case CUITraceMarker::TYPE_NEXT_PEAK_LEFT:
    case CUITraceMarker::TYPE_NEXT_PEAK_RIGHT:
        value = FindNextPeak(trace, t, refTime, marker.GetType() == CUITraceMarker::TYPE_NEXT_PEAK_RIGHT);
        dT = t - refTime;
        dP = TraceValueAt(refIndex, t) - refLevel;
        break;
    default: // "Fixed Power", "Invalid" and unknown types keep their values
        break;
    }
    marker.SetTimePosition(t);
    marker.SetPowerLevel(yUnit, value);
    if (reference)
    {
        marker.SetTimeOffset(dT);
        marker.SetPowerOffset(marker.GetRelPowerUnit(), dP);
    }
    marker.SetValid(true);
}

void CTraceMarkerEvaluator::ComputeMarkerDeltas(CUITraceMarker* marker)
{
    if (!marker || !marker->IsValid())
        return;
    const wxString& name =
        marker->GetCalcReferenceName().empty() ? marker->GetReferenceName() : marker->GetCalcReferenceName();
    if (name == NoReference)
        return;
    const CUITraceMarker* reference = m_markers.FindMarker(name);
    if (!reference || !reference->IsValid())
        return;
    marker->SetSwrUnit(marker->IsOnSwrMathTrace(&m_data));
    marker->SetDeltaTime(marker->GetTimePosition() - reference->GetTimePosition());
    const double a = marker->GetPowerLevelIn(UNIT_LINEAR);
    double b = reference->GetPowerLevelIn(UNIT_LINEAR);
    const wxString& yUnit = m_data.GetYUnit();
    double delta = 0.0;
    if (yUnit == DiagramUnitDbm || yUnit == DiagramUnitDbuv || yUnit == wxS("SWR") || IsRelativeUnit(yUnit))
    {
        if (std::fabs(b) < 1e-32)
            b = 1e-32;
        delta = a / b;
    }
    else
    {
        delta = a - b;
    }
    marker->SetDeltaPower(UNIT_LINEAR, delta);
    marker->SetDeltaValid(true);
}

double CTraceMarkerEvaluator::TraceValueAt(int trace, double time) const
{
    if (!IsDisplayTrace(trace) || !HasTimeBase())
        return TraceNoValue;
    const double p = PositionOf(time);
    // Truncation toward zero: a position just before sample 0 still
    // interpolates on the first interval.
    if (!std::isfinite(p) || p <= -1.0 || p >= PointCount() - 1)
        return TraceNoValue;
    const int k = static_cast<int>(p);
    const double* data = Samples(trace);
    return data[k] + (p - k) * (data[k + 1] - data[k]);
}

double CTraceMarkerEvaluator::FindTracePeak(int trace, double& time) const
{
    if (!IsDisplayTrace(trace) || !HasTimeBase())
        return TraceNoValue;
    const double* data = Samples(trace);
    const int n = PointCount();
    int best = 0;
    for (int k = 1; k < n; ++k)
        if (data[k] > data[best])
            best = k;
    time = TimeOfPosition(best);
    return data[best];
}

double CTraceMarkerEvaluator::FindNextPeak(int trace, double& time, double startTime, bool toRight) const
{
    if (!IsDisplayTrace(trace) || !HasTimeBase())
        return TraceNoValue;
    double position = PositionOf(startTime);
    if (!std::isfinite(position))
        return TraceNoValue;
    double peakTime = 0.0;
    const double top = FindTracePeak(trace, peakTime);
    const wxString& yUnit = m_data.GetYUnit();
    double threshold = top;
    if (yUnit == DiagramUnitWatt || yUnit == UNIT_LINEAR)
        threshold = top * m_mesialPercent / 100.0;
    else if (yUnit == DiagramUnitDbm || yUnit == DiagramUnitDbuv)
        threshold = ConvertWattToDbm(ConvertDbmToWatt(top) * m_mesialPercent / 100.0);

    const int n = PointCount();
    if (toRight)
        position += 0.99;
    position = std::floor(std::max(-1.0, std::min(position, static_cast<double>(n))));
    int s = static_cast<int>(position);
    const int step = toRight ? 1 : -1;
    const double* data = Samples(trace);
    int result = 0;
    if (s >= 0)
    {
        while (s >= 0 && s < n && data[s] > threshold)
            s += step;
        if (s < 0)
            result = 0;
        else if (s >= n)
            result = n - 1;
        else
        {
            result = s;
            for (int j = s; j >= 0 && j < n; j += step)
                if (data[j] > data[result])
                    result = j;
        }
    }
    time = TimeOfPosition(result);
    return data[result];
}

double CTraceMarkerEvaluator::FindLevelCrossing(int trace, double level, double startTime, bool toRight) const
{
    if (!IsDisplayTrace(trace) || !HasTimeBase())
        return startTime;
    const int n = PointCount();
    const double p = PositionOf(startTime);
    // The scan runs while 0 < k < n - 1, k the position truncated.
    if (!std::isfinite(p) || p < 1.0 || p >= n - 1)
        return startTime;
    const double* data = Samples(trace);
    int k = static_cast<int>(p);
    while (k > 0 && k < n - 1)
    {
        if (std::fabs(data[k] - level) < 1e-32)
            return TimeOfPosition(k);
        const int j = toRight ? k + 1 : k;
        const double o = data[j];
        if (std::fabs(o - level) < 1e-32)
        {
            k = j;
            continue;
        }
        const double s = data[j - 1];
        if ((s < level && level < o) || (o < level && level < s))
            return TimeOfPosition((j - 1) + (level - s) / (o - s));
        k += toRight ? 1 : -1;
    }
    return startTime;
}

double CTraceMarkerEvaluator::OffsetLevel(double referenceLevel, const wxString& yUnit, double offset,
                                          const wxString& offsetUnit) const
{
    if (m_markers.IsEmpty())
        return referenceLevel;
    const double level = CUITraceMarker::ToWatt(yUnit, referenceLevel);
    const bool relativeOffset = IsRelativeUnit(offsetUnit);
    double moved = level;
    if (relativeOffset)
        moved = CUITraceMarker::ToWatt(offsetUnit, offset) * level;
    else if (!IsRelativeUnit(yUnit))
        moved = CUITraceMarker::ToWatt(offsetUnit, offset) + level;
    return CUITraceMarker::FromWatt(yUnit, moved);
}
