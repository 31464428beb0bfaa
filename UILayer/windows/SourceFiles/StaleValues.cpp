/*
 * Decides when shown values count as stale and which colour they take. An error notice for a
 * node's sensor sets the waiting flag of its source, and IsStale() reports that source only while
 * the flag is set and the sensor is still in error.
 */
#include "StaleValues.h"

#include "ChannelNode.h"
#include "ColourScheme.h"
#include "MessageStore.h"
#include "UIMainFrame.h"

#include <wx/event.h>

bool IsSensorInError(CUIMainFrame& frame, const CChannelNode& node)
{
    const int sensor = node.GetSensorId();
    if (frame.GetMessageStore(CUIMainFrame::STORE_SENSOR_ERRORS).IsSensorMessageAvailable(sensor))
        return true;
    // The two data flags count only while the channel runs; a stored sensor error counts
    // regardless.
    return node.RunState.Running && (node.RunState.NotAnswering || node.RunState.DataUnreadable);
}

wxColour GetStaleValueColour()
{
    const CColourScheme* scheme = CColourScheme::GetScheme();
    return scheme ? scheme->GetColour(ZORCOL_NUMDISP) : *wxLIGHT_GREY;
}

wxColour GetStaleTint(const wxColour& colour)
{
    const wxColour stale = GetStaleValueColour();
    // The mean of each component, added as int so it cannot wrap: 200 and 100 give 150.
    return wxColour(static_cast<unsigned char>((colour.Red() + stale.Red()) / 2),
                    static_cast<unsigned char>((colour.Green() + stale.Green()) / 2),
                    static_cast<unsigned char>((colour.Blue() + stale.Blue()) / 2));
}

CStaleValueSources::CStaleValueSources()
{
    for (std::atomic<bool>& waiting : m_waiting)
        waiting.store(true);
}

bool CStaleValueSources::OnErrorNotice(const wxCommandEvent& notice, int source, const CChannelNode* node)
{
    if (source < 0 || source >= SOURCE_COUNT || !node || node->GetSensorId() != notice.GetInt())
        return false;
    if (notice.GetExtraLong() != 0)
        m_waiting[source].store(true);
    return true;
}

bool CStaleValueSources::IsStale(int source, CUIMainFrame* frame, const CChannelNode* node) const
{
    if (source < 0 || source >= SOURCE_COUNT)
        return false;
    // A source without a channel is stale whatever its flag says.
    if (!node)
        return true;
    return m_waiting[source].load() && frame && IsSensorInError(*frame, *node);
}
