// Return in the toolkit's open chooser, typed in its name entry or its file
// list, ends the chooser at once when the name is that of a file that is
// there. The toolkit's own way shows the Open button pressed for a quarter
// of a second, looks the file up on a worker and then presses the button
// again: half a second in which the chooser stands on screen after the user
// is done. Anything else (a folder, a name not there, Return elsewhere)
// takes the toolkit's way, and so does a chooser that is not the toolkit's
// native one (then nothing is watched). A file so opened goes to the
// desktop's recent files, as the Open button's does. Lives while the
// chooser runs. GUI thread only.
#pragma once

#include <memory>

class wxFileDialog;

class CChooserReturnKey
{
public:
    explicit CChooserReturnKey(wxFileDialog& dialog);
    ~CChooserReturnKey();
    CChooserReturnKey(const CChooserReturnKey&) = delete;
    CChooserReturnKey& operator=(const CChooserReturnKey&) = delete;

private:
    struct SWatch;
    std::unique_ptr<SWatch> m_watch;
};
