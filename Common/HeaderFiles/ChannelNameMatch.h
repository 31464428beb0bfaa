// When two channel names are one name: compared without regard to case, so
// "a" and "A" are the same channel. Every rule that keeps names apart uses
// this one comparison: the free-name search, the uniqueness rule of the
// channel list, the task loader and the channel assignment dialog (between
// its rows and against the names sensors that are not connected hold).
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

bool IsSameChannelName(const wxString& first, const wxString& second);
// Whether one of the names is the same channel name as the name.
bool ContainsChannelName(const wxArrayString& names, const wxString& name);
