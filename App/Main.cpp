// Entry point of the program: no assertion reports, informational log level
// (debug entries are dropped), then the toolkit's entry, which builds the
// application object.
#include "UIMainFrameApp.h"

#include <wx/log.h>

wxIMPLEMENT_APP_NO_MAIN(CUIMainFrameApp);

int main(int argc, char** argv)
{
    wxSetAssertHandler(nullptr);
    wxLog::SetLogLevel(wxLOG_Info);
    return wxEntry(argc, argv);
}
