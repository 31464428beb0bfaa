// Printf-style formatting of texts that are shown to people (messages,
// labels, captions, log lines).
//
// The output is cut to its first 1022 characters. FormatString is therefore
// never to be used for file contents, paths, configuration keys or sensor
// commands: a silent cut would corrupt them. Build those with
// wxString::Format or the number helpers of NumberText.h directly.
//
// The formatting is the toolkit's (wxString::Format): arguments are checked
// against the format, and "%s" takes narrow (const char*, std::string) and
// wide (const wchar_t*, wxString) strings alike, as it does on every
// platform the toolkit runs on. Numbers follow the runtime's current decimal
// character; use NumberText where "." is needed whatever the locale.
//
// Any thread may call it; all calls in the process are serialised by one
// critical section that is held only for the formatting itself.
#pragma once

#include <wx/string.h>
#include <wx/thread.h>

namespace FormatStringDetail
{
// Longest text FormatString returns.
constexpr size_t MAX_LENGTH = 1022;

wxCriticalSection& GetLock();
// Cuts the text to MAX_LENGTH characters.
wxString CutToMaxLength(const wxString& text);
} // namespace FormatStringDetail

template <typename... Args> wxString FormatString(const wxFormatString& format, Args... args)
{
    wxString text;
    {
        wxCriticalSectionLocker locker(FormatStringDetail::GetLock());
        text = wxString::Format(format, args...);
    }
    return FormatStringDetail::CutToMaxLength(text);
}
