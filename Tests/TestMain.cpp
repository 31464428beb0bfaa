// Test main shared by every suite: starts the toolkit (with its GUI when a
// display is there, as under xvfb-run) so that GUI tests can build real
// windows, then runs the gtest cases.
#include "TestDisplay.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>

namespace
{
class CTestApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

bool g_hasDisplay = false;
} // namespace

namespace HvTest
{
bool HasDisplay() { return g_hasDisplay; }
} // namespace HvTest

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    wxApp::SetInstance(new CTestApp);
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    g_hasDisplay = wxEntryStart(wxArgc, wxArgv) && wxTheApp->CallOnInit();
    if (!g_hasDisplay)
    {
        std::fprintf(stderr, "note: no display; GUI tests will fail (run under xvfb-run)\n");
        wxEntryCleanup();
        wxInitializer baseOnly;
        return RUN_ALL_TESTS();
    }

    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
