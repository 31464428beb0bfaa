// The queue of what the correction-file manager has to show on the GUI
// thread; shared by the manager's sources (changed files and notes).
#pragma once

#include "SxPFileManager.h"

#include <wx/string.h>

#include <mutex>
#include <utility>
#include <vector>

// Names of changed files on their way to the GUI thread. Shared with the
// queued call, which may run after the manager is gone.
struct CSxPFileManager::SHintQueue
{
    std::mutex lock;
    ICorrectionFileUi* ui = nullptr;
    // Set by Stop: nothing more is shown.
    bool closed = false;
    // A call to show hints is queued or showing one.
    bool scheduled = false;
    std::vector<std::pair<unsigned long, wxString>> pending; // load serial, name
    // Notes about channels' files, and whether a call to show them is queued.
    std::vector<wxString> notes;
    bool notesScheduled = false;
};
