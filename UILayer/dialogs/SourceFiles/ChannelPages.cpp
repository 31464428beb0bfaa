/*
 * Keeps a tree book's pages in step with the connected channels that have settings, using the page
 * text as the key to the channel. RefreshChannelPages first deletes pages whose channel is gone,
 * then asks for pages for channels without one. FindPageChannel goes the other way, from a page to
 * its node.
 */
#include "ChannelPages.h"

#include "ChannelNode.h"
#include "LLChannelManager.h"

#include <wx/treebook.h>

std::vector<CChannelNode*> ChannelsWithSettings(CChannelNode* firstChannel)
{
    std::vector<CChannelNode*> channels;
    for (CChannelNode* node = firstChannel; node; node = node->GetNextConnectedNode())
        if (node->HasSettings())
            channels.push_back(node);
    return channels;
}

std::string NarrowChannelName(const wxString& name)
{
    std::string narrow;
    narrow.reserve(name.length());
    // A '_' stands in for a character above 127, so different names can give the same result.
    for (wxUniChar character : name)
        narrow += character.GetValue() > 127 ? '_' : static_cast<char>(character.GetValue());
    return narrow;
}

CChannelNode* FindPageChannel(CLLChannelManager* manager, const wxTreebook* book, int page)
{
    // GetSelection gives -1 for an empty book, so the sign is checked before the cast to size_t.
    if (!manager || !book || page < 0 || static_cast<size_t>(page) >= book->GetPageCount())
        return nullptr;
    return manager->GetConnectedChannelNode(book->GetPageText(static_cast<size_t>(page)));
}

void RefreshChannelPages(wxTreebook* book, CChannelNode* firstChannel,
                         const std::function<void(size_t)>& removed,
                         const std::function<void(CChannelNode*)>& addPage)
{
    if (!book)
        return;
    const std::vector<CChannelNode*> channels = ChannelsWithSettings(firstChannel);
    const auto hasChannel = [&channels](const wxString& name)
    {
        for (CChannelNode* node : channels)
            if (node->GetName() == name)
                return true;
        return false;
    };
    // The index stays put after a deletion, because the next page moves into the freed place.
    for (size_t page = 0; page < book->GetPageCount();)
    {
        if (hasChannel(book->GetPageText(page)))
        {
            ++page;
            continue;
        }
        // Called before the deletion, while the index still refers to the page.
        if (removed)
            removed(page);
        book->DeletePage(page);
    }
    for (CChannelNode* node : channels)
    {
        bool hasPage = false;
        for (size_t page = 0; page < book->GetPageCount() && !hasPage; ++page)
            hasPage = book->GetPageText(page) == node->GetName();
        if (!hasPage && addPage)
            addPage(node);
    }
}
