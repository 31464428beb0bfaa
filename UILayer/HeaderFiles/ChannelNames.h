// The names channels are given: a fixed table of 256 short names ("A" to
// "Z", "A1" to "Z8", "A9" to "V9"). A new channel gets the first name no
// channel carries; a name another channel carries already is replaced.
//
// The channels are walked from the first connected node along the connected
// nodes; the walk only reads names, so any thread may run it.
//
// The channel list's own names (the ...OfList functions, which the main
// window names its channels by): beside the connected channels, every sensor
// the list keeps holds its name while it is not connected, as the open
// task's absent sensor or as one that left while the task is open, since a
// save writes it under that name and its measurements wait for it there. So
// a sensor plugged in never takes such a name. A sensor taken out of the list
// with its task holds none. GUI thread: the device merge names its channels
// when its plan is applied, the task loader as it reads.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class CChannelList;
class CChannelNode;

constexpr int CHANNEL_NAME_COUNT = 256;

// Name index 0 to 255 of the table.
const wxString& GetChannelNameTableEntry(int index);

// Names are compared as IsSameChannelName does (ChannelNameMatch.h): without
// regard to case.

// The first table name that no channel carries and that is none of the
// reserved names. Ends the program (fatal error 12008) when all are taken.
wxString FindFreeChannelName(CChannelNode* firstChannel, const wxArrayString& reserved = wxArrayString());

// The name the node is to carry: an empty name gets a free one; a name whose
// first carrier is another channel, or one of the held names, gets a free one
// that is none of the held names; any other name stays.
wxString MakeChannelNameUniqueAmong(CChannelNode* firstChannel, CChannelNode* node, const wxString& name,
                                    const wxArrayString& held = wxArrayString());

// The names the list's sensors that are not connected hold (none for a null
// list).
wxArrayString NamesHeldWhileNotConnected(const CChannelList* list);
// The sensor of the list that is not connected and holds the name; null when
// none does.
const CChannelNode* FindSensorHoldingName(const CChannelList* list, const wxString& name);
// FindFreeChannelName and MakeChannelNameUniqueAmong over the list's
// connected channels, the names its other sensors hold kept from them.
wxString FindFreeChannelNameOfList(const CChannelList* list, const wxArrayString& reserved = wxArrayString());
wxString MakeChannelNameUniqueOfList(const CChannelList* list, CChannelNode* node, const wxString& name);
