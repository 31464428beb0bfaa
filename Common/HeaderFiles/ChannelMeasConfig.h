// A channel's stored configuration for one position of the main window's
// list of measurement windows: copies of the entities that the window at
// that position last used for the channel, so that a window can take the
// channel up again with the settings it had.
#pragma once

#include "MeasWindowKinds.h"
#include "NumericalEntities.h"
#include "StatisticEntities.h"
#include "TraceEntities.h"

#include <memory>

class CChannelMeasConfig
{
public:
    CChannelMeasConfig() = default;
    virtual ~CChannelMeasConfig() { Clear(); }

    CChannelMeasConfig(const CChannelMeasConfig&) = delete;
    CChannelMeasConfig& operator=(const CChannelMeasConfig&) = delete;

    // Frees the payload and sets kind 0; the valid flag stays.
    void Clear();

    // Each stores a copy of the entities (the argument may be this record's
    // own payload) and sets the kind. A payload that cannot be allocated is
    // left missing while the kind is set.
    void SetTrace(const CUITraceEntityBlock& entities);
    void SetNumeric(const CUIContinuousNumericalEntitySet& entities);
    void SetBurstNumeric(const CUIContinuousNumericalEntitySet& entities);
    void SetGatedNumeric(const CUIContinuousNumericalEntitySet& entities);
    void SetTimeslot(const CUITimeslotMeasConfigEntity& entity);
    void SetStatistics(const CUIStatisticMeasEntityContainer& container);

    // Set while the window at this position holds this channel or has just
    // been given it; a valid record is not handed out again.
    bool IsValid() const { return m_valid; }
    void SetValid(bool valid) { m_valid = valid; }
    // 0 nothing stored; otherwise the window kind 1..6 of the payload.
    int GetKind() const { return m_kind; }

    // The payload of the stored kind, or null.
    CUITraceEntityBlock* GetTraceEntities() const { return m_trace.get(); }
    CUIContinuousNumericalEntitySet* GetNumericEntities() const { return m_numeric.get(); }
    CUITimeslotMeasConfigEntity* GetTimeslotEntity() const { return m_timeslot.get(); }
    CUIStatisticMeasEntityContainer* GetStatisticsContainer() const { return m_statistics.get(); }

private:
    void StoreNumeric(const CUIContinuousNumericalEntitySet& entities, int kind);

    bool m_valid = false;
    int m_kind = MEAS_WINDOW_NONE;
    std::unique_ptr<CUITraceEntityBlock> m_trace;
    std::unique_ptr<CUIContinuousNumericalEntitySet> m_numeric;
    std::unique_ptr<CUITimeslotMeasConfigEntity> m_timeslot;
    std::unique_ptr<CUIStatisticMeasEntityContainer> m_statistics;
};
