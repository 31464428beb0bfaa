#include "RecentTaskLabel.h"

#include <wx/filename.h>

#include <algorithm>

namespace
{
const wxString ELLIPSIS = wxS("...");
// Of a shortened path at least this much of its start is kept.
constexpr size_t MINIMUM_HEAD = 10;

wxString ShortenedPath(const wxString& path)
{
    if (path.length() <= RECENT_TASK_LABEL_PATH_LENGTH)
        return path;
    const size_t room = RECENT_TASK_LABEL_PATH_LENGTH - ELLIPSIS.length();
    // The file name with its separator, or as much of the end as fits.
    const size_t nameLength = wxFileName(path).GetFullName().length() + 1;
    const size_t tail = std::min(nameLength, room - MINIMUM_HEAD);
    const size_t head = room - tail;
    return path.Left(head) + ELLIPSIS + path.Right(tail);
}
} // namespace

wxString MakeRecentTaskLabel(int number, const wxString& path)
{
    wxString shown = path;
    for (const wxChar* space : {wxS("\t"), wxS("\r"), wxS("\n")})
        shown.Replace(space, wxS(" "));
    shown = ShortenedPath(shown);
    shown.Replace(wxS("&"), wxS("&&"));
    return wxString::Format(wxS("%d. "), number) + shown;
}
