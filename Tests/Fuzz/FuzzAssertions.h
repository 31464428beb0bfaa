// Makes a toolkit assertion end a fuzz target's run like a sanitizer report:
// a reader that trips one misuses the toolkit on that input.
#pragma once

#include <wx/debug.h>
#include <wx/string.h>

#include <cstdio>
#include <cstdlib>

inline void AbortOnToolkitAssertion(const wxString& file, int line, const wxString& function, const wxString& condition,
                                    const wxString& message)
{
    std::fprintf(stderr, "toolkit assertion %s:%d in %s: %s %s\n", static_cast<const char*>(file.utf8_str()), line,
                 static_cast<const char*>(function.utf8_str()), static_cast<const char*>(condition.utf8_str()),
                 static_cast<const char*>(message.utf8_str()));
    std::abort();
}

inline void AbortOnToolkitAssertions()
{
    wxSetAssertHandler(AbortOnToolkitAssertion);
}
