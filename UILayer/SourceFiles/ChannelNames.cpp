/*
 * Hands out channel names and keeps them unique within a channel list. Candidates come from one
 * fixed table and are tried in its order. The functions ending in OfList collect the names held by
 * sensors that are not connected and pass them, with the first connected node, to the general
 * search, so a name stays taken while its sensor is not connected.
 */
#include "ChannelNames.h"

#include "ChannelList.h"
#include "ChannelNameMatch.h"
#include "ChannelNode.h"
#include "FatalError.h"

#include <array>

namespace
{
std::array<wxString, CHANNEL_NAME_COUNT> BuildNameTable()
{
    std::array<wxString, CHANNEL_NAME_COUNT> table;
    int index = 0;
    // The single letters are stored without a bound check, so CHANNEL_NAME_COUNT must be at least
    // 26.
    for (wxChar letter = wxT('A'); letter <= wxT('Z'); ++letter)
        table[index++] = wxString(letter);
    // Index 26 is A1, 51 is Z1 and 52 is A2. The nine digits can fill the table up to 260 names.
    for (int digit = 1; digit <= 9; ++digit)
    {
        for (wxChar letter = wxT('A'); letter <= wxT('Z') && index < CHANNEL_NAME_COUNT; ++letter)
            table[index++] = wxString(letter) + wxString::Format(wxT("%d"), digit);
    }
    return table;
}

const std::array<wxString, CHANNEL_NAME_COUNT>& NameTable()
{
    // Built once; a function-local static is initialised safely even when
    // two threads ask first at the same time.
    static const std::array<wxString, CHANNEL_NAME_COUNT> table = BuildNameTable();
    return table;
}

bool IsNameTaken(CChannelNode* firstChannel, const wxString& name)
{
    for (CChannelNode* node = firstChannel; node; node = node->GetNextConnectedNode())
    {
        if (IsSameChannelName(node->GetName(), name))
            return true;
    }
    return false;
}
} // namespace

// The index is not checked and must lie between 0 and CHANNEL_NAME_COUNT - 1.
const wxString& GetChannelNameTableEntry(int index)
{
    return NameTable()[static_cast<size_t>(index)];
}

// Returns the first table entry that neither a connected channel nor the reserved list uses: with
// A and C connected and B reserved, the result is D.
wxString FindFreeChannelName(CChannelNode* firstChannel, const wxArrayString& reserved)
{
    for (const wxString& name : NameTable())
    {
        if (!IsNameTaken(firstChannel, name) && !ContainsChannelName(reserved, name))
            return name;
    }
    FatalError(FATAL_ERROR_NO_FREE_CHANNEL_NAME);
}

// An empty or held name is replaced at once. Otherwise the first connected channel with that name
// decides: node itself keeps it, another channel's match gives a free name. A name nobody uses
// comes back unchanged, even if it is not in the table.
wxString MakeChannelNameUniqueAmong(CChannelNode* firstChannel, CChannelNode* node, const wxString& name,
                                    const wxArrayString& held)
{
    if (name.empty() || ContainsChannelName(held, name))
        return FindFreeChannelName(firstChannel, held);
    for (CChannelNode* channel = firstChannel; channel; channel = channel->GetNextConnectedNode())
    {
        if (IsSameChannelName(channel->GetName(), name))
            return channel == node ? name : FindFreeChannelName(firstChannel, held);
    }
    return name;
}

wxArrayString NamesHeldWhileNotConnected(const CChannelList* list)
{
    wxArrayString names;
    for (CChannelNode* node = list ? list->GetFirstNode() : nullptr; node; node = node->GetNext())
    {
        // A sensor never opened has no name yet.
        if (!node->IsConnected() && !node->GetName().empty())
            names.Add(node->GetName());
    }
    return names;
}

// Connected nodes are passed over; null means that no unconnected sensor holds the name.
const CChannelNode* FindSensorHoldingName(const CChannelList* list, const wxString& name)
{
    for (CChannelNode* node = list ? list->GetFirstNode() : nullptr; node; node = node->GetNext())
    {
        if (!node->IsConnected() && !node->GetName().empty() && IsSameChannelName(node->GetName(), name))
            return node;
    }
    return nullptr;
}

wxString FindFreeChannelNameOfList(const CChannelList* list, const wxArrayString& reserved)
{
    // Connected nodes are checked by the search itself, so only the unconnected ones are added to
    // the reserved names here.
    wxArrayString taken = NamesHeldWhileNotConnected(list);
    for (const wxString& name : reserved)
        taken.Add(name);
    return FindFreeChannelName(list ? list->GetFirstConnectedNode() : nullptr, taken);
}

wxString MakeChannelNameUniqueOfList(const CChannelList* list, CChannelNode* node, const wxString& name)
{
    return MakeChannelNameUniqueAmong(list ? list->GetFirstConnectedNode() : nullptr, node, name,
                                      NamesHeldWhileNotConnected(list));
}
