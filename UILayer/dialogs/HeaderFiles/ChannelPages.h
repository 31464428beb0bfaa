// The channel pages of a settings dialog: a tree book with one page per
// connected channel whose settings are initialised, in the order of the
// connected-node walk, the page text being the channel name. A page finds
// its channel again only through that name. GUI thread only.
#pragma once

#include <wx/string.h>

#include <functional>
#include <string>
#include <vector>

class CChannelNode;
class CLLChannelManager;
class wxTreebook;

// The connected channels from the first that have settings, in walk order.
std::vector<CChannelNode*> ChannelsWithSettings(CChannelNode* firstChannel);

// The channel name as the channel manager is addressed with it: 8-bit text,
// "_" for every character above 127.
std::string NarrowChannelName(const wxString& name);

// The connected channel of the page's text; null for no such page or channel.
CChannelNode* FindPageChannel(CLLChannelManager* manager, const wxTreebook* book, int page);

// Brings the pages in step with the channels: first every page whose text no
// connected channel with settings carries is deleted (removed is told its
// index just before), then addPage is called for every such channel that has
// no page yet, in walk order. Pages that stay keep their controls.
void RefreshChannelPages(wxTreebook* book, CChannelNode* firstChannel,
                         const std::function<void(size_t)>& removed,
                         const std::function<void(CChannelNode*)>& addPage);
