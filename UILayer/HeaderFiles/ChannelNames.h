// The names channels are given: a fixed table of 256 short names ("A" to
// "Z", "A1" to "Z8", "A9" to "V9"). A new channel gets the first name no
// channel carries; a name another channel carries already is replaced.
//
// The channels are walked from the first connected node along the connected
// nodes; the walk only reads names, so any thread may run it (the device
// merger does, the task loader on the GUI thread).
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class CChannelNode;

constexpr int CHANNEL_NAME_COUNT = 256;

// Name index 0 to 255 of the table.
const wxString& GetChannelNameTableEntry(int index);

// The first table name that no channel carries and that is none of the
// reserved names, compared without regard to case. Ends the program (fatal
// error 12008) when all are taken.
wxString FindFreeChannelName(CChannelNode* firstChannel, const wxArrayString& reserved = wxArrayString());

// The name the node is to carry: an empty name gets a free one; a name whose
// first carrier (compared exactly) is another channel gets a free one; any
// other name stays.
wxString MakeChannelNameUniqueAmong(CChannelNode* firstChannel, CChannelNode* node, const wxString& name);
