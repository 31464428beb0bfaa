/*
 * Places channels in free feeds of measurement windows and keeps a channel's stored
 * configurations, one per window position, in step with those windows. ChannelConfigMergeAll
 * drives this for connected channels: it matches the stored kinds, marks positions already in use,
 * assigns the others through ApplyChannelToWindow and then queues refreshes. Other entry points
 * put a channel into its stored configuration, restore trace maths and rename a channel in stored
 * data. A math feed is text: a constant, a "channel,measurand" pair or, once resolved against a
 * window, a name such as "Trace 2".
 */
#include "StoredMeasConfigs.h"

#include "ConfigProvider.h"
#include "ValueEntry.h"

#include <wx/event.h>

namespace
{
// Narrow form of a text: characters without one become "_".
std::string ToNarrow(const wxString& text)
{
    std::string narrow;
    narrow.reserve(text.length());
    for (wxUniChar c : text)
        narrow += c.IsAscii() ? static_cast<char>(c.GetValue()) : '_';
    return narrow;
}

void CopyBaseFields(CUIBaseConfigDlgEntity& target, const CUIBaseConfigDlgEntity* source)
{
    // A feed without an entity leaves the target at its defaults, so MatchStoredKind can pass on
    // what GetMeasEntity returns without checking it.
    if (!source)
        return;
    target.View = source->View;
    target.SelectedChannel = source->SelectedChannel;
    target.IsSelected = source->IsSelected;
    target.Measurand = source->Measurand;
}

void RenameEntityPair(CUIBaseConfigDlgEntity& entity, CUIBaseMathDlgEntity& math, const wxString& newName,
                      const std::string& oldName)
{
    // An assigned entity takes the new name whatever name it held. Only the math feeds are
    // compared with the old name, because they can refer to other channels.
    if (entity.SelectedChannel != NoneText)
        entity.SelectedChannel = newName;
    if (math.Feed1 != NoneText)
        math.Feed1 = RenameMathFeed(math.Feed1, newName, oldName);
    if (math.Feed2 != NoneText)
        math.Feed2 = RenameMathFeed(math.Feed2, newName, oldName);
}

void SetTraceFeedFlags(CUITraceConfigDlgEntity& entity, const wxString& channelName, bool pulse)
{
    entity.SelectedChannel = channelName;
    entity.View = true;
    entity.IsSelected = true;
    entity.Pulse = pulse;
    entity.GatedAvg = true;
    entity.GatedPeak = true;
    entity.GatedPeakAvg = true;
    entity.TimeSlot = true;
    entity.Measurand = AverageText;
}

// Writes a stored numerical entity into a free feed of a window. The window
// hands over its entities under its display lock, which its data thread
// holds while it reads them. Answers false so that the window does not apply its entities at once: the caller
// refreshes the window once all channels are placed.
class CStoredFeedAssigner : public IConfigProvider
{
public:
    CStoredFeedAssigner(const CUIContinuousNumericalMeasDlgEntity& stored, int feed,
                        const wxString& channelName)
        : m_stored(stored), m_feed(feed), m_channelName(channelName)
    {
    }

    bool ExchangeNumericConfig(CUIContinuousNumericalEntitySet& entities, int) override
    {
        CUIContinuousNumericalMeasDlgEntity& target = entities.MeasEntities[m_feed];
        // The whole entity is copied first; the lines after it must follow, or the stored flags
        // and name would replace the ones set for this channel.
        target = m_stored;
        target.IsSelected = true;
        target.View = true;
        target.SelectedChannel = m_channelName;
        return false;
    }

private:
    // Held by reference, so the stored entity must outlive the assigner. ApplyToNumericWindow
    // keeps the assigner on the stack for a single call.
    const CUIContinuousNumericalMeasDlgEntity& m_stored;
    int m_feed;
    wxString m_channelName;
};

// The feed of a window that a channel placed in it takes: a free feed that
// a task file bound to this channel's sensor while it was absent, else the
// first free feed that keeps no absent sensor's measurement (that one waits
// for its own sensor); -1 for none. keptOfFreeFeed(i) answers the kept keys
// of feed i, or null when the feed is not free.
template <typename KeptOfFreeFeed>
int FindFeedForChannel(const IMeasConfigChannel& node, int count, KeptOfFreeFeed keptOfFreeFeed)
{
    const std::string sensor = ToNarrow(node.GetSensorSelectionText());
    // The first pass accepts only a feed kept for this sensor, the second also an empty one. If
    // feed 0 is free with nothing kept and feed 2 is kept for this sensor, the answer is 2.
    for (const bool ownOnly : {true, false})
    {
        for (int i = 0; i < count; ++i)
        {
            const CAbsentSensorKeys* kept = keptOfFreeFeed(i);
            // Feeds kept for a different sensor fail in both passes, so they stay reserved even
            // when no other feed is free.
            if (kept && (kept->IsEmpty() ? !ownOnly : kept->GetText("SelectedChannel") == sensor))
                return i;
        }
    }
    return -1;
}

void QueueCommand(IMeasConfigWindow& window, int id)
{
    // The command is queued, not handled here, and the handler takes ownership of the event. A
    // window without a handler gets no command.
    if (wxEvtHandler* handler = window.GetConfigEventHandler())
        handler->QueueEvent(new wxCommandEvent(wxEVT_BUTTON, id));
}

void ApplyToNumericWindow(IMeasWindowHost& host, INumericConfigWindow& window, IMeasConfigChannel& node)
{
    if (!node.HasMeasFunction(MeasKindToFunctionIndex(window.GetWindowType())))
        return;
    // Stored configurations are addressed by window position. A window found at no position has
    // none to read, so it is offered the channel's defaults instead.
    const int position = FindMeasWindowPosition(host, &window);
    if (position < 0)
    {
        CChannelDefaultConfigProvider provider(node);
        window.UpdateConfigEntities(provider);
        return;
    }
    const int freeIndex = FindFeedForChannel(
        node, NumericFeedCount,
        [&](int i) -> const CAbsentSensorKeys*
        {
            const CUIBaseConfigDlgEntity* entity = window.GetMeasEntity(i);
            // Null marks the feed as taken or missing. A free feed hands out its kept keys even
            // when they are empty, which is how the search tells the two cases apart.
            return entity && IsFreeFeed(entity->SelectedChannel) ? &entity->AbsentSensorKeys : nullptr;
        });
    // A feed that keeps this sensor's measurement is the window's to bind:
    // it reads the measurement back from what it kept, on the channel notice
    // that follows the merge (a stored configuration holds less).
    if (freeIndex < 0 || !window.GetMeasEntity(freeIndex)->AbsentSensorKeys.IsEmpty())
        return;
    const CUIContinuousNumericalEntitySet* stored = node.GetMeasConfig(position).GetNumericEntities();
    // Only numerical entities take a stored numerical entity.
    if (!stored || !dynamic_cast<CUIContinuousNumericalMeasDlgEntity*>(window.GetMeasEntity(freeIndex)))
        return;
    // The same index addresses the stored set and the window's feeds: a channel placed in feed 2
    // gets the settings stored for feed 2.
    CStoredFeedAssigner assigner(stored->MeasEntities[freeIndex], freeIndex, node.GetName());
    window.UpdateConfigEntities(assigner);
}

void ApplyToTraceWindow(ITraceConfigWindow& window, IMeasConfigChannel& node)
{
    if (!node.HasMeasFunction(MeasKindToFunctionIndex(MEAS_WINDOW_TRACE)))
        return;
    const CUITraceEntityBlock& entities = window.GetTraceEntities();
    const int feed = FindFeedForChannel(node, TraceFeedCount,
                                        [&](int i) -> const CAbsentSensorKeys* {
                                            return IsFreeFeed(window.GetFeedName(i))
                                                       ? &entities.TraceEntities[i].AbsentSensorKeys
                                                       : nullptr;
                                        });
    // A trace that keeps this sensor's settings is the window's to bind: it
    // reads them back from what it kept, on the channel notice that follows
    // the merge.
    if (feed < 0 || !entities.TraceEntities[feed].AbsentSensorKeys.IsEmpty())
        return;
    const wxString channelName = SettingsChannelName(node);
    const bool pulse = node.IsParamSupported(16, 1);
    window.SetFeedName(feed, channelName);
    CUITraceConfigDlgEntity& entity = window.GetTraceEntities().TraceEntities[feed];
    SetTraceFeedFlags(entity, channelName, pulse);
    const double delay = node.GetSettings().Trigger.TriggerDelay;
    // The delay is handed over with both signs: 0.002 is passed as 0.002 and -0.002.
    window.SetFeedTriggerDelay(feed, delay, -delay);
    // An open dialog has row entities of its own, so the new feed must be written there as well to
    // keep the dialog and the window in agreement.
    if (ITraceConfigDialogRows* dialog = window.GetOpenTraceConfigDialog())
    {
        SetTraceFeedFlags(dialog->GetRowEntity(feed), channelName, pulse);
        dialog->EnableTraceControls(feed, entity.View);
    }
}

// Makes the stored configuration at the window's position match its kind.
void MatchStoredKind(IMeasConfigWindow& window, CChannelMeasConfig& config)
{
    if (auto* trace = dynamic_cast<ITraceConfigWindow*>(&window))
    {
        // A configuration that already has the right kind is left alone, so its stored settings
        // survive repeated merges. The same holds for numeric windows below.
        if (config.GetKind() == MEAS_WINDOW_TRACE)
            return;
        CUITraceEntityBlock block;
        // Only the trace entities are copied from the window; the math entities of the new block
        // keep their defaults.
        for (int k = 0; k < TraceFeedCount; ++k)
            block.TraceEntities[k] = trace->GetTraceEntities().TraceEntities[k];
        config.SetTrace(block);
        return;
    }
    auto* numeric = dynamic_cast<INumericConfigWindow*>(&window);
    const int kind = window.GetWindowType();
    if (!numeric || config.GetKind() == kind)
        return;
    switch (kind)
    {
    case MEAS_WINDOW_CONTINUOUS:
    case MEAS_WINDOW_BURST:
    case MEAS_WINDOW_GATED:
    {
        // The new set starts from defaults and takes just the four base fields from the window's
        // feeds, because the old configuration was of another kind.
        CUIContinuousNumericalEntitySet entities;
        for (int i = 0; i < NumericFeedCount; ++i)
            CopyBaseFields(entities.MeasEntities[i], numeric->GetMeasEntity(i));
        if (kind == MEAS_WINDOW_CONTINUOUS)
            config.SetNumeric(entities);
        else if (kind == MEAS_WINDOW_BURST)
            config.SetBurstNumeric(entities);
        else
            config.SetGatedNumeric(entities);
        break;
    }
    case MEAS_WINDOW_TIMESLOT:
    {
        CUITimeslotMeasConfigEntity entity;
        // A timeslot configuration holds one entity, taken from the window's feed 0.
        CopyBaseFields(entity, numeric->GetMeasEntity(0));
        config.SetTimeslot(entity);
        break;
    }
    case MEAS_WINDOW_STATISTICS:
    {
        CUIStatisticMeasEntityContainer container;
        for (int i = 0; i < StatisticChannelCount; ++i)
            CopyBaseFields(container.ChannelEntities[i], numeric->GetMeasEntity(i));
        config.SetStatistics(container);
        break;
    }
    default:
        break;
    }
}
} // namespace

wxString SettingsChannelName(const IMeasConfigChannel& node)
{
    return wxString::FromUTF8(node.GetSettings().ChannelName.Get().c_str());
}

int FindMeasWindowPosition(IMeasWindowHost& host, const IMeasConfigWindow* window)
{
    // The null test keeps a null window from matching an empty position; such a call gives -1.
    for (int position = 0; window && position < MeasWindowPositionCount; ++position)
        if (host.GetMeasWindowAt(position) == window)
            return position;
    return -1;
}

bool IsConstantFeed(const wxString& feed)
{
    return ReadFeedConstant(feed).IsNumber();
}

wxString TraceFeedChannel(const wxString& feed)
{
    // Split at the last comma, so a channel name may contain commas: "A,B,Avg" gives "A,B" here
    // and "Avg" in TraceFeedMeasurand. Without a comma this returns an empty text and
    // TraceFeedMeasurand the whole feed.
    return feed.BeforeLast(wxS(','));
}

wxString TraceFeedMeasurand(const wxString& feed)
{
    return feed.AfterLast(wxS(','));
}

// Writes the channel's name into the first free feed of its own stored configuration, without
// touching any window. Returns false for a bad position, a configuration already marked valid, a
// kind that is not numeric, or when no feed is free.
bool AssignChannelToFreeFeed(IMeasConfigChannel& node, int index)
{
    if (!IsMeasWindowPosition(index))
        return false;
    CChannelMeasConfig& config = node.GetMeasConfig(index);
    const int kind = config.GetKind();
    // The range test relies on the numeric window kinds being consecutive constants, from
    // continuous to statistics.
    if (config.IsValid() || kind < MEAS_WINDOW_CONTINUOUS || kind > MEAS_WINDOW_STATISTICS)
        return false;
    for (int i = 0; i < NumericFeedCount; ++i)
    {
        CUIBaseConfigDlgEntity* entity = nullptr;
        // The timeslot kind has a single entity, so each pass of the loop looks at the same one.
        if (kind == MEAS_WINDOW_TIMESLOT)
            entity = config.GetTimeslotEntity();
        else if (kind == MEAS_WINDOW_STATISTICS && config.GetStatisticsContainer())
            entity = &config.GetStatisticsContainer()->ChannelEntities[i];
        else if (config.GetNumericEntities())
            entity = &config.GetNumericEntities()->MeasEntities[i];
        if (!entity)
            return false;
        if (IsFreeFeed(entity->SelectedChannel))
        {
            entity->SelectedChannel = SettingsChannelName(node);
            return true;
        }
    }
    return false;
}

bool AssignChannelToFreeTraceFeed(IMeasConfigChannel& node, int index)
{
    if (!IsMeasWindowPosition(index))
        return false;
    CChannelMeasConfig& config = node.GetMeasConfig(index);
    if (config.IsValid())
        return false;
    // A position with no configuration yet becomes a trace configuration here, so that the checks
    // below find a block to fill. Any other kind is refused.
    if (config.GetKind() == MEAS_WINDOW_NONE)
        config.SetTrace(CUITraceEntityBlock());
    CUITraceEntityBlock* block = config.GetTraceEntities();
    if (config.GetKind() != MEAS_WINDOW_TRACE || !block)
        return false;
    for (CUITraceConfigDlgEntity& entity : block->TraceEntities)
    {
        if (IsFreeFeed(entity.SelectedChannel))
        {
            entity.SelectedChannel = SettingsChannelName(node);
            return true;
        }
    }
    return false;
}

wxString ResolveTraceFeed(const wxString& channel, const wxString& measurand, ITraceConfigWindow& window)
{
    if (IsFreeFeed(channel))
        return NoneText;
    const CUITraceEntityBlock& entities = window.GetTraceEntities();
    for (int n = 0; n < TraceFeedCount; ++n)
    {
        const CUITraceConfigDlgEntity& entity = entities.TraceEntities[n];
        // Channel and measurand must both match, and the first match wins. Names count from 1, so
        // a match at index 2 gives "Trace 3".
        if (entity.SelectedChannel == channel && entity.Measurand == measurand)
            return wxString::Format(wxS("Trace %d"), n + 1);
    }
    return NoneText;
}

bool FillWindowData(ITraceConfigWindow& window, IMeasConfigChannel& node, int index)
{
    if (!IsMeasWindowPosition(index))
        return false;
    const CChannelMeasConfig& config = node.GetMeasConfig(index);
    const CUITraceEntityBlock* stored = config.GetTraceEntities();
    if (config.GetKind() != MEAS_WINDOW_TRACE || config.IsValid() || !stored)
        return false;

    CUITraceMathDlgEntity* windowMaths = window.GetTraceEntities().MathEntities;
    bool handled = false;
    // The cursor only moves forward through the window's math slots and is shared by all stored
    // maths, so they fill free slots in their stored order. A slot counts as free only when both
    // of its feeds are unset.
    int cursor = 0;
    for (const CUITraceMathDlgEntity& math : stored->MathEntities)
    {
        if (math.Feed1 == NoneText || math.Feed2 == NoneText || cursor >= TraceFeedCount)
            continue;
        while (cursor < TraceFeedCount &&
               !(windowMaths[cursor].Feed1 == NoneText && windowMaths[cursor].Feed2 == NoneText))
            ++cursor;
        if (cursor >= TraceFeedCount)
            break;
        CUITraceMathDlgEntity& target = windowMaths[cursor];
        // A constant has no channel, so the comparison applies only when both feeds name one. The
        // cursor stays put, which lets the next stored math use this slot.
        if (!IsConstantFeed(math.Feed1) && !IsConstantFeed(math.Feed2) &&
            TraceFeedChannel(math.Feed1) != TraceFeedChannel(math.Feed2))
        {
            // A math channel over two sensors is not restored; the slot stays free.
            target.Feed1 = NoneText;
            target.Feed2 = NoneText;
            handled = true;
            continue;
        }
        target = math;
        bool failed = false;
        // Turns stored pairs into the window's trace names: "S1,Average" becomes "Trace 3" if the
        // third trace shows that channel and measurand. Constants stay as they are.
        for (wxString* feed : {&target.Feed1, &target.Feed2})
        {
            if (IsConstantFeed(*feed))
                continue;
            const wxString resolved =
                ResolveTraceFeed(TraceFeedChannel(*feed), TraceFeedMeasurand(*feed), window);
            if (resolved == NoneText)
                failed = true;
            else
                *feed = resolved;
        }
        // One unresolved feed clears both, since a math needs two operands. The slot then counts
        // as free again and the next stored math overwrites it.
        if (failed)
        {
            target.View = false;
            target.Feed1 = NoneText;
            target.Feed2 = NoneText;
        }
        handled = true;
    }
    // True means that a stored math was processed, even if its feeds could not be resolved and the
    // slot was cleared.
    return handled;
}

void ApplyChannelToWindow(IMeasWindowHost& host, IMeasConfigWindow& window, IMeasConfigChannel& node)
{
    if (auto* trace = dynamic_cast<ITraceConfigWindow*>(&window))
        ApplyToTraceWindow(*trace, node);
    else if (auto* numeric = dynamic_cast<INumericConfigWindow*>(&window))
        ApplyToNumericWindow(host, *numeric, node);
}

wxString RenameMathFeed(const wxString& feed, const wxString& newName, const std::string& oldName)
{
    // Constants and resolved names such as "Trace 2" contain no channel name and are returned
    // unchanged.
    if (IsConstantFeed(feed) || feed.Find(wxS(',')) == wxNOT_FOUND)
        return feed;
    if (ToNarrow(TraceFeedChannel(feed)) != oldName)
        return feed;
    // The measurand is kept: with the old name "A" and the new name "B", "A,Average" becomes
    // "B,Average".
    return newName + wxS(",") + TraceFeedMeasurand(feed);
}

void RenameChannelInStoredConfigs(IMeasConfigChannel& node, const wxString& newName)
{
    // The old name comes from the settings, so this must run before the new name is stored there;
    // otherwise no math feed would match.
    const std::string oldName = node.GetSettings().ChannelName.Get();
    for (int position = 0; position < MeasWindowPositionCount; ++position)
    {
        CChannelMeasConfig& config = node.GetMeasConfig(position);
        const int kind = config.GetKind();
        if (kind == MEAS_WINDOW_TRACE && config.GetTraceEntities())
        {
            // Works on a copy and writes it back through the setter of the same kind, as the other
            // branches do. The setter must fit the kind read above.
            CUITraceEntityBlock block = *config.GetTraceEntities();
            for (int k = 0; k < TraceFeedCount; ++k)
                RenameEntityPair(block.TraceEntities[k], block.MathEntities[k], newName, oldName);
            config.SetTrace(block);
        }
        else if (kind >= MEAS_WINDOW_CONTINUOUS && kind <= MEAS_WINDOW_GATED && config.GetNumericEntities())
        {
            CUIContinuousNumericalEntitySet entities = *config.GetNumericEntities();
            for (int k = 0; k < NumericFeedCount; ++k)
                RenameEntityPair(entities.MeasEntities[k], entities.MathEntities[k], newName, oldName);
            if (kind == MEAS_WINDOW_CONTINUOUS)
                config.SetNumeric(entities);
            else if (kind == MEAS_WINDOW_BURST)
                config.SetBurstNumeric(entities);
            else
                config.SetGatedNumeric(entities);
        }
        else if (kind == MEAS_WINDOW_TIMESLOT && config.GetTimeslotEntity() &&
                 config.GetTimeslotEntity()->SelectedChannel != NoneText)
        {
            CUITimeslotMeasConfigEntity entity = *config.GetTimeslotEntity();
            entity.SelectedChannel = newName;
            config.SetTimeslot(entity);
        }
        else if (kind == MEAS_WINDOW_STATISTICS && config.GetStatisticsContainer())
        {
            CUIStatisticMeasEntityContainer container = *config.GetStatisticsContainer();
            for (CUIStatisticChannelEntity& entity : container.ChannelEntities)
                if (entity.SelectedChannel != NoneText)
                    entity.SelectedChannel = newName;
            config.SetStatistics(container);
        }
    }
}

void SendNumericWindowRefresh(IMeasConfigWindow& window)
{
    // The refresh is queued ahead of the command that applies the entities. This later step is
    // what CStoredFeedAssigner relies on when it answers false.
    QueueCommand(window, ID_NUMERIC_REFRESH);
    QueueCommand(window, ID_NUMERIC_APPLY_ENTITIES);
}

void SendTraceWindowRefresh(ITraceConfigWindow& window)
{
    // In this display mode the traces are hidden, along with maths that have both feeds set but a
    // different operation. SWR maths keep their View flag.
    if (window.GetDisplayMode() == ITraceConfigWindow::SwrDisplayMode)
    {
        CUITraceEntityBlock& entities = window.GetTraceEntities();
        for (CUITraceConfigDlgEntity& entity : entities.TraceEntities)
            entity.View = false;
        for (CUITraceMathDlgEntity& math : entities.MathEntities)
            if (math.Operation != CUIBaseMathDlgEntity::OPERATION_SWR && math.Feed1 != NoneText &&
                math.Feed2 != NoneText)
                math.View = false;
    }
    QueueCommand(window, ID_TRACE_CONFIG_UPDATED);
    QueueCommand(window, ID_TRACE_REFRESH);
    // Runs at once, while the two commands above still wait in the queue.
    window.ShareFeedDataByChannel();
}

void RefreshActiveMeasWindow(IMeasWindowHost& host)
{
    IMeasConfigWindow* window = host.GetActiveMeasWindow();
    // With no active window the pointer is null, both casts give null and nothing happens.
    if (auto* trace = dynamic_cast<ITraceConfigWindow*>(window))
        trace->StartAcquisition();
    else if (auto* numeric = dynamic_cast<INumericConfigWindow*>(window))
        numeric->RequestRefresh();
}

bool ChannelConfigMergeAll(IMeasWindowHost& host)
{
    bool assigned = false;
    for (IMeasConfigChannel* node = host.GetChannelList().GetFirstConnectedNode(); node;
         node = node->GetNextConnectedNode())
    {
        // Must come first: ApplyToNumericWindow reads the stored numeric entities for the
        // position, and they exist there only if the stored kind fits.
        for (int p = 0; p < MeasWindowPositionCount; ++p)
            if (IMeasConfigWindow* window = host.GetMeasWindowAt(p))
                MatchStoredKind(*window, node->GetMeasConfig(p));

        for (int p = 0; p < MeasWindowPositionCount; ++p)
        {
            IMeasConfigWindow* window = host.GetMeasWindowAt(p);
            // Windows already using the channel are marked valid before any assignment, so the
            // next loop skips them and does not place the channel twice.
            if (window && window->UsesChannel(node))
                node->GetMeasConfig(p).SetValid(true);
        }

        for (int p = 0; p < MeasWindowPositionCount; ++p)
        {
            IMeasConfigWindow* window = host.GetMeasWindowAt(p);
            if (!window || node->GetMeasConfig(p).IsValid())
                continue;
            // The host decides whether the channel gets the slot. The result becomes true on its
            // consent, even if the window then turns out to have no free feed.
            if (host.AssignChannelSlot(p, *node))
            {
                ApplyChannelToWindow(host, *window, *node);
                assigned = true;
            }
        }

        // Refreshes wait until the channel has been through all positions. Every existing window
        // is refreshed, including those that took nothing, and the task is marked modified.
        for (int p = 0; p < MeasWindowPositionCount; ++p)
        {
            IMeasConfigWindow* window = host.GetMeasWindowAt(p);
            if (!window)
                continue;
            if (auto* trace = dynamic_cast<ITraceConfigWindow*>(window))
                SendTraceWindowRefresh(*trace);
            else
                SendNumericWindowRefresh(*window);
            host.SetTaskModified(true);
        }
    }
    return assigned;
}
