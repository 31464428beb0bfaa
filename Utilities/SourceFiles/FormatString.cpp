#include "FormatString.h"

namespace FormatStringDetail
{
wxCriticalSection& GetLock()
{
    // Built on first use (thread-safe), so a call during static
    // initialisation finds it ready; destroyed at exit.
    static wxCriticalSection lock;
    return lock;
}

wxString CutToMaxLength(const wxString& text)
{
    if (text.length() <= MAX_LENGTH)
        return text;
    return text.Left(MAX_LENGTH);
}
} // namespace FormatStringDetail
