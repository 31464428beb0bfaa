#include "MeasWindowList.h"

#include "MeasConfigChannel.h"
#include "MeasConfigWindows.h"
#include "StoredMeasConfigs.h"

wxAuiMDIChildFrame* CMeasWindowData::GetFrame() const
{
    return m_window ? m_window->GetFrame() : nullptr;
}

int GetMeasWindowKind(const IMeasWindow* window)
{
    if (!window)
        return MEAS_WINDOW_NONE;
    const int kind = window->GetWindowType();
    return MeasWindowGroupOfKind(kind) != 0 ? kind : MEAS_WINDOW_NONE;
}

bool CMeasWindowData::AssignChannelSlot(IMeasConfigChannel& node, int position)
{
    if (!m_window || position < 0 || position >= MeasWindowPositionCount)
        return false;
    for (int index = 0; index < MeasWindowPositionCount; ++index)
    {
        bool assigned = false;
        if (m_group == MEAS_WINDOW_GROUP_TRACE)
        {
            assigned = AssignChannelToFreeTraceFeed(node, index);
            auto* trace = dynamic_cast<ITraceConfigWindow*>(m_window->GetConfigWindow());
            if (assigned && trace)
                FillWindowData(*trace, node, index);
        }
        else if (m_group == MEAS_WINDOW_GROUP_OTHER)
        {
            assigned = AssignChannelToFreeFeed(node, index);
        }
        if (assigned)
        {
            node.GetMeasConfig(position).SetValid(true);
            return true;
        }
    }
    return false;
}
