#include "ChannelNameMatch.h"

bool IsSameChannelName(const wxString& first, const wxString& second)
{
    return first.CmpNoCase(second) == 0;
}

bool ContainsChannelName(const wxArrayString& names, const wxString& name)
{
    for (const wxString& candidate : names)
        if (IsSameChannelName(candidate, name))
            return true;
    return false;
}
