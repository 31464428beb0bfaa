#include "RecentTaskLabel.h"

#include <gtest/gtest.h>

TEST(RecentTaskLabelTest, PathsShowAsTheyAreWrittenAndLongOnesAreShortened)
{
    const wxString longFolder = wxS("/home/user/") + wxString(wxS('f'), 80);
    const struct
    {
        const char* what;
        int number;
        wxString path;
        wxString label;
    } cases[] = {
        {"plain", 1, wxS("/home/user/tasks/x.tsk"), wxS("1. /home/user/tasks/x.tsk")},
        // One "&" would underline the next letter and vanish.
        {"ampersand", 2, wxS("/data/R&D/a&&b.tsk"), wxS("2. /data/R&&D/a&&&&b.tsk")},
        // A tab would turn the rest into an accelerator.
        {"tab and line break", 3, wxS("/data/a\tb\nc.tsk"), wxS("3. /data/a b c.tsk")},
        {"long folder, file name kept", 4, longFolder + wxS("/result.tsk"),
         wxS("4. ") + longFolder.Left(46) + wxS("...") + wxS("/result.tsk")},
        {"long file name, start and end kept", 1, wxS("/t/") + wxString(wxS('n'), 100) + wxS(".tsk"),
         wxS("1. /t/nnnnnnn...") + wxString(wxS('n'), 43) + wxS(".tsk")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const wxString label = MakeRecentTaskLabel(c.number, c.path);
        EXPECT_EQ(label, c.label);
    }
    // The shortened path is exactly as long as the limit allows.
    EXPECT_EQ(MakeRecentTaskLabel(1, longFolder + wxS("/result.tsk")).length(),
              3 + RECENT_TASK_LABEL_PATH_LENGTH);
}
