// The program's one list of loaded S-parameter and offset files, shared by
// every channel that names them, and the watcher that tells the user when a
// loaded file changes on disk.
//
// Loading and unloading run on the GUI thread. A file is read once per path
// (exact text) and use (values per row), and handed out shared: unloading
// drops the list's entry, so the next load reads the file again, while
// channels still holding the old data keep using it.
//
// The watcher is a joinable thread that waits on inotify watches of the
// loaded files' folders (writes closed, files moved in) and on an eventfd
// that wakes it. Loading and unloading only change the list under its lock
// and wake the watcher, which brings its watches in line; the GUI thread
// never waits for it. When loaded files change, their names are queued to
// the GUI thread, which shows one hint; changes found while a hint is open
// follow in one hint after it. The boxes go through the UI (ICorrectionFileUi),
// also on their way to the GUI thread.
#pragma once

#include "CorrectionFiles.h"
#include "SxPFile.h"

#include <wx/string.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

// What the manager shows the user, and its way to the GUI thread;
// implemented by the main window's side (a busy box, message boxes, the
// window's event queue), by a recorder in tests, so that the manager needs
// no application object. GUI thread only, but for CallOnGuiThread.
class ICorrectionFileUi
{
public:
    virtual ~ICorrectionFileUi() = default;

    // Shows the text until EndBusy.
    virtual void BeginBusy(const wxString& text) = 0;
    virtual void EndBusy() = 0;
    // A modal message box; returns once the user has closed it.
    virtual void ShowMessage(const wxString& text, const wxString& caption, long style) = 0;
    // Runs the call on the GUI thread later, after what is queued there
    // already; any thread (the watcher's hints, the channels' notes). A call
    // that can no longer run (no GUI thread to run it) is dropped.
    virtual void CallOnGuiThread(std::function<void()> call) = 0;
};

class CSxPFileManager : public ICorrectionFileManager
{
public:
    // Files beyond this many are loaded but not watched.
    static constexpr int MaxWatchedFiles = 18;

    // The UI (not owned, may be null) must outlive the manager.
    explicit CSxPFileManager(ICorrectionFileUi* ui);
    // Stops the watcher, if it still runs.
    ~CSxPFileManager() override;

    CSxPFileManager(const CSxPFileManager&) = delete;
    CSxPFileManager& operator=(const CSxPFileManager&) = delete;

    // Starts the watcher; false when it cannot run (files are then loaded
    // without being watched). Files loaded before are watched from now on.
    bool Start();
    // Stops the watcher and waits until its thread has ended; hints not yet
    // shown are dropped. Safe to call more than once and from within a hint.
    void Stop();

    // The data of the file for an offset (CORRECTION_FILE_OFFSET: an offset
    // table's values in dB, a two-port file's -S21 in dB; a one-port file is
    // refused in an "Error" box) or a source gamma (CORRECTION_FILE_GAMMA,
    // two values per row).
    std::shared_ptr<const ICorrectionFileData> LoadFile(const wxString& path, int kind) override;
    // Drops every entry of the path; false when none was loaded.
    bool UnloadFile(const wxString& path) override;
    bool UnloadChangedFile(const wxString& path) override;

    // The loaded file of the path for that many values per row, reading it
    // when it is not loaded yet, with the busy text "Reading '<path>'..."
    // shown meanwhile. A file that cannot be read is reported in an "Error"
    // box and gives null.
    std::shared_ptr<CSxPFile> LoadSxPFile(const wxString& path, int valuesPerRow);

    // Queued to the GUI thread and shown in one "Warning" box with the
    // notes that come before it is shown.
    void ReportMissingFile(const wxString& channel, const wxString& path, int kind) override;
    void ReportFrequencyOutsideFile(const wxString& channel, const wxString& path, int kind) override;

    int GetLoadedFileCount() const;
    // Folders the watcher has an active watch on.
    int GetWatchedFolderCount() const;

private:
    class CWatcherThread;
    struct SHintQueue;

    struct SEntry
    {
        std::shared_ptr<CSxPFile> file;
        int valuesPerRow = 1;
        // Load order, which the hint follows.
        unsigned long serial = 0;
        bool watched = false;
        std::string folder;
    };

    // The entry of the path for that use; under m_lock.
    std::shared_ptr<CSxPFile> FindLoaded(const wxString& path, int valuesPerRow) const;
    void Wake();

    // The watcher thread's side.
    void WatchLoop();
    // Adds and removes inotify watches so that exactly the folders of the
    // watched files are watched; under m_lock.
    void UpdateWatches();
    // Reads the pending inotify events; true when one may mean a changed file.
    bool ReadEvents();
    void CheckFiles();
    void QueueHint(std::vector<std::pair<unsigned long, wxString>> changed);
    void QueueNote(const wxString& text);

    // GUI thread: shows queued hints until none is left.
    static void ShowHints(const std::shared_ptr<SHintQueue>& hints);
    // GUI thread: shows the queued notes in one box.
    static void ShowNotes(const std::shared_ptr<SHintQueue>& hints);

    ICorrectionFileUi* const m_ui;

    // Guards the file list, the watch table and the stop request.
    mutable std::mutex m_lock;
    std::vector<SEntry> m_entries; // load order
    int m_watchedFileCount = 0;
    unsigned long m_nextSerial = 0;
    std::map<std::string, int> m_watches; // folder -> watch descriptor
    bool m_stopRequested = false;
    // Channel and path of each frequency outside its file already told.
    std::set<std::pair<wxString, wxString>> m_outsideTold;

    // Made by Start, closed by Stop once the watcher has ended.
    int m_wakeFd = -1;
    int m_notifyFd = -1;
    CWatcherThread* m_watcher = nullptr;

    std::shared_ptr<SHintQueue> m_hints;
};
