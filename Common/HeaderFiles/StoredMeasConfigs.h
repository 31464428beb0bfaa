// The glue between the channel nodes' stored configurations and the open
// measurement windows: handing a channel to a free feed of a stored
// configuration, restoring stored trace math channels, putting a newly
// assigned channel into a window, keeping stored feeds in step with channel
// renames, and the merge of all open windows' configurations after a device
// change. Everything here runs on the GUI thread.
//
// Stored trace math feeds name a trace as channel name, a comma and the
// measurand ("A,Peak"). Channel names may themselves contain commas, so a
// feed is always split at its last comma: measurands never contain one.
#pragma once

#include "MeasConfigChannel.h"
#include "MeasConfigWindows.h"

#include <string>

// Whether a feed text is a constant (a number); constants are never
// translated or renamed.
bool IsConstantFeed(const wxString& feed);
// The channel part of a stored trace feed (before the last comma; empty
// without a comma) and its measurand part (after the last comma).
wxString TraceFeedChannel(const wxString& feed);
wxString TraceFeedMeasurand(const wxString& feed);

// Writes the node's settings channel name into the first free feed of the
// stored configuration of kind 2..6 at the index; false when the record is
// valid, of another kind, without payload or without a free feed.
bool AssignChannelToFreeFeed(IMeasConfigChannel& node, int index);
// The same for a stored trace configuration; an empty record first gets a
// default trace block.
bool AssignChannelToFreeTraceFeed(IMeasConfigChannel& node, int index);
// Restores the stored trace math channels of configuration index into the
// free math channels of the trace window; true when at least one stored
// math channel was handled.
bool FillWindowData(ITraceConfigWindow& window, IMeasConfigChannel& node, int index);
// "Trace n" for the window's trace n that shows this channel and measurand,
// else "None".
wxString ResolveTraceFeed(const wxString& channel, const wxString& measurand, ITraceConfigWindow& window);
// Puts a channel just assigned to a free feed into the window itself: into
// the first free feed that keeps no absent sensor's measurement. A free feed
// that keeps its own sensor's (bound by a task file while it was absent, or
// before it left) is the window's to bind, from what it kept.
void ApplyChannelToWindow(IMeasWindowHost& host, IMeasConfigWindow& window, IMeasConfigChannel& node);
// Brings the node's stored feeds to the new name; call it before the
// node's settings channel name changes. Valid flags stay.
void RenameChannelInStoredConfigs(IMeasConfigChannel& node, const wxString& newName);
// The feed with its channel part renamed from oldName to newName; other
// feeds, constants and feeds without a comma unchanged.
wxString RenameMathFeed(const wxString& feed, const wxString& newName, const std::string& oldName);

// Merges the open windows' configurations into every connected channel and
// assigns channels to free feeds; true when any channel was assigned.
bool ChannelConfigMergeAll(IMeasWindowHost& host);
// Queues ID_NUMERIC_REFRESH and ID_NUMERIC_APPLY_ENTITIES to a numerical, time-slot or
// statistics window.
void SendNumericWindowRefresh(IMeasConfigWindow& window);
// Queues ID_TRACE_CONFIG_UPDATED and ID_TRACE_REFRESH to a trace window and shares its feed
// data.
void SendTraceWindowRefresh(ITraceConfigWindow& window);
// Restarts the acquisition of the host's active measurement window.
void RefreshActiveMeasWindow(IMeasWindowHost& host);
