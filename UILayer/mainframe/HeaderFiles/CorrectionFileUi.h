// How the correction file manager reaches the user in the program: the
// toolkit's busy box while a file is read, and the program's message boxes
// over the main window, its event queue as the way to the GUI thread. Owned
// by the main window; GUI thread only, but for CallOnGuiThread.
#pragma once

#include "SxPFileManager.h"

#include <memory>

class wxBusyInfo;
class wxWindow;

class CCorrectionFileUi : public ICorrectionFileUi
{
public:
    // parent: the window the boxes belong to (may be null).
    explicit CCorrectionFileUi(wxWindow* parent);
    ~CCorrectionFileUi() override;

    CCorrectionFileUi(const CCorrectionFileUi&) = delete;
    CCorrectionFileUi& operator=(const CCorrectionFileUi&) = delete;

    void BeginBusy(const wxString& text) override;
    void EndBusy() override;
    void ShowMessage(const wxString& text, const wxString& caption, long style) override;
    // Queued to the parent (to the application without one).
    void CallOnGuiThread(std::function<void()> call) override;

private:
    wxWindow* m_parent;
    std::unique_ptr<wxBusyInfo> m_busy;
};
