/*
 * Keeps one list of loaded correction files and tells the user when a file changes on disk. A load
 * parses the file without holding m_lock, adds an entry under it and then wakes a watcher thread,
 * which matches its inotify watches to the folders in the list. Changes the watcher finds go into
 * a hint queue that a callback on the GUI thread empties into message boxes. The queue has its own
 * lock and shared ownership, so a callback that runs after Stop finds it closed and shows nothing.
 * Stop must end the thread before the descriptors and the members it uses go away.
 */
#include "SxPFileManager.h"
#include "SxPFileHintQueue.h"

#include "HVLog.h"
#include "TwoPortOffset.h"
#include "cxThread.h"

#include <wx/defs.h>
#include <wx/filename.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <new>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

// The watcher's thread: joinable, so Stop can wait until it has ended.
class CSxPFileManager::CWatcherThread : public cxThread
{
public:
    explicit CWatcherThread(CSxPFileManager& manager) : cxThread(wxTHREAD_JOINABLE), m_manager(manager) {}

protected:
    ExitCode Entry() override
    {
        m_manager.WatchLoop();
        return nullptr;
    }

private:
    // Stays valid for the whole run, because Stop joins and deletes the thread before the
    // manager's members are destroyed.
    CSxPFileManager& m_manager;
};

namespace
{
// Gives the row width that is part of a loaded file's key in FindLoaded. Kinds other than gamma
// get 1; a two-port offset file bypasses this and uses CTwoPortOffset's own width.
int ValuesPerRowOf(int kind)
{
    return kind == CORRECTION_FILE_GAMMA ? 2 : 1;
}

// The folder whose watch covers the file, made absolute so that one folder
// written two ways has one watch.
std::string FolderOf(const wxString& path)
{
    // With the working directory /home/u, "data/../cal/a.s2p" gives "/home/u/cal". Symbolic links
    // are not resolved, so two texts can still name one directory; UpdateWatches allows for that.
    wxFileName name(path);
    name.MakeAbsolute();
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    return std::string(static_cast<const char*>(name.GetPath().fn_str()));
}

// Builds one text for one or several names. The names share a single pair of quotes, one per line,
// and the count picks "has" or "have" and "file" or "files".
wxString ChangeHintText(const std::vector<wxString>& names)
{
    const bool several = names.size() > 1;
    wxString joined;
    for (const wxString& name : names)
        joined += (joined.empty() ? wxString() : wxString(wxT("\n"))) + name;
    return wxString(several ? wxT("The Offset-/SxP-Files\n'") : wxT("The Offset-/SxP-File\n'")) + joined +
           (several ? wxT("'\nhave") : wxT("'\nhas")) +
           wxT(" been changed externally.\n\nPlease reload the ") + (several ? wxT("files") : wxT("file")) +
           wxT(" if necessary...\n");
}

// Resetting the descriptor to -1 makes a second call harmless, which matters because the
// destructor calls Stop even if Stop has already run.
void CloseDescriptor(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}
} // namespace

CSxPFileManager::CSxPFileManager(ICorrectionFileUi* ui) : m_ui(ui), m_hints(std::make_shared<SHintQueue>())
{
    // The queue carries its own pointer to the UI because the GUI callbacks hold the queue, not
    // the manager. Stop clears this pointer and leaves m_ui alone.
    m_hints->ui = ui;
}

CSxPFileManager::~CSxPFileManager()
{
    Stop();
}

// Returns true at once if the watcher exists. On failure both descriptors are closed again and
// m_watcher is null, while loading files still works without a watcher. Files loaded earlier are
// picked up too, since the loop sets its watches before it first waits.
bool CSxPFileManager::Start()
{
    if (m_watcher)
        return true;
    // Non-blocking, because ReadEvents reads until nothing is left; a blocking descriptor would
    // hang the thread in that last read.
    m_notifyFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // Blocking: after a failed wait the watcher sleeps on it until Stop.
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC);
    if (m_notifyFd < 0 || m_wakeFd < 0)
    {
        HVLog::Error("Correction files cannot be watched (error %d)", errno);
        CloseDescriptor(m_notifyFd);
        CloseDescriptor(m_wakeFd);
        return false;
    }
    m_watcher = new CWatcherThread(*this);
    if (m_watcher->Create() != wxTHREAD_NO_ERROR)
    {
        delete m_watcher;
        m_watcher = nullptr;
    }
    else if (m_watcher->Run() != wxTHREAD_NO_ERROR)
    {
        // Releases the waiting thread without running Entry, and joins it.
        m_watcher->Delete();
        delete m_watcher;
        m_watcher = nullptr;
    }
    if (!m_watcher)
    {
        HVLog::Error("The correction file watcher cannot run");
        CloseDescriptor(m_notifyFd);
        CloseDescriptor(m_wakeFd);
        return false;
    }
    return true;
}

// Closes the hint queue first, so nothing new is shown, then ends the thread, then releases what
// the thread used. Without a running watcher the thread part is skipped. Loaded entries stay in
// the list.
void CSxPFileManager::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_hints->lock);
        m_hints->closed = true;
        m_hints->ui = nullptr;
        m_hints->pending.clear();
        m_hints->notes.clear();
    }
    {
        // The flag must be set before Wake: the watcher checks it after waking, and in the other
        // order it could use up the wake-up, see no request and sleep again.
        std::lock_guard<std::mutex> lock(m_lock);
        m_stopRequested = true;
    }
    if (m_watcher)
    {
        Wake();
        // m_lock must not be held here, since the watcher needs it to see the request. The
        // blocking wait handles no GUI events meanwhile.
        m_watcher->Wait(wxTHREAD_WAIT_BLOCK);
        delete m_watcher;
        m_watcher = nullptr;
    }
    // The watches go with the inotify descriptor.
    CloseDescriptor(m_notifyFd);
    CloseDescriptor(m_wakeFd);
    std::lock_guard<std::mutex> lock(m_lock);
    m_watches.clear();
}

// An eventfd adds up what is written to it, so several calls before the watcher reads become one
// round. Without a descriptor there is nobody to wake.
void CSxPFileManager::Wake()
{
    if (m_wakeFd < 0)
        return;
    const uint64_t one = 1;
    while (::write(m_wakeFd, &one, sizeof(one)) < 0 && errno == EINTR)
    {
    }
}

// Picks the reader by kind and, for offsets, by extension in lower case, so "A.S2P" counts as
// two-port. Returns null after a failure that has been shown to the user.
std::shared_ptr<const ICorrectionFileData> CSxPFileManager::LoadFile(const wxString& path, int kind)
{
    if (kind != CORRECTION_FILE_OFFSET)
        return LoadSxPFile(path, ValuesPerRowOf(kind));
    // An offset table holds offsets in dB as written; a two-port file gives
    // the offset of its transmission; a one-port file holds none.
    const wxString extension = wxFileName(path).GetExt().Lower();
    if (extension == wxT("s1p"))
    {
        if (m_ui)
            m_ui->ShowMessage(SxPLoadErrorText(SXP_ERROR_ONE_PORT_OFFSET, path), wxT("Error"),
                              wxOK | wxICON_ERROR);
        return nullptr;
    }
    if (extension == wxT("s2p"))
    {
        // The list holds the plain file; the offset view around it is made anew for each call and
        // shares ownership of it.
        std::shared_ptr<CSxPFile> file = LoadSxPFile(path, CTwoPortOffset::ValuesPerRow);
        return file ? std::make_shared<CTwoPortOffset>(file) : nullptr;
    }
    return LoadSxPFile(path, ValuesPerRowOf(kind));
}

// Looks the file up, parses it unlocked so that the watcher and other callers are not held up,
// then looks again before adding it. Only a file that loaded with result 0 enters the list.
std::shared_ptr<CSxPFile> CSxPFileManager::LoadSxPFile(const wxString& path, int valuesPerRow)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (std::shared_ptr<CSxPFile> loaded = FindLoaded(path, valuesPerRow))
            return loaded;
    }

    std::shared_ptr<CSxPFile> file;
    // Stays in force if creating the object runs out of memory; the message is then built from the
    // path alone.
    int result = SXP_ERROR_NO_OBJECT;
    try
    {
        file = std::make_shared<CSxPFile>(valuesPerRow, path);
    }
    catch (const std::bad_alloc&)
    {
    }
    if (file)
    {
        if (m_ui)
            m_ui->BeginBusy(wxT("Reading '") + path + wxT("'..."));
        try
        {
            result = file->Load();
        }
        catch (const std::bad_alloc&)
        {
            result = SXP_ERROR_MEMORY;
        }
        if (m_ui)
            m_ui->EndBusy();
    }
    if (result != 0)
    {
        if (m_ui)
            m_ui->ShowMessage(file ? SxPLoadErrorText(*file, result) : SxPLoadErrorText(result, path),
                              wxT("Error"), wxOK | wxICON_ERROR);
        return nullptr;
    }

    SEntry entry;
    entry.file = file;
    entry.valuesPerRow = file->GetValuesPerRow();
    entry.folder = FolderOf(path);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // The busy box may have let another load of the path run meanwhile.
        if (std::shared_ptr<CSxPFile> loaded = FindLoaded(path, entry.valuesPerRow))
            return loaded;
        // Serials rise in load order, and ShowHints sorts by them.
        entry.serial = m_nextSerial++;
        // A file past the limit is loaded but unwatched, and stays so even if a place becomes free
        // later.
        entry.watched = m_watchedFileCount < MaxWatchedFiles;
        if (entry.watched)
            ++m_watchedFileCount;
        m_entries.push_back(std::move(entry));
    }
    Wake();
    return file;
}

// The caller must hold m_lock. The path is compared as written, and the width counts too: one path
// read with 1 and with 2 values per row makes two entries.
std::shared_ptr<CSxPFile> CSxPFileManager::FindLoaded(const wxString& path, int valuesPerRow) const
{
    for (const SEntry& entry : m_entries)
    {
        if (entry.valuesPerRow == valuesPerRow && entry.file->GetFileName() == path)
            return entry.file;
    }
    return nullptr;
}

// Drops the path's entries of every width. Callers that still hold the file keep it alive through
// their shared pointer.
bool CSxPFileManager::UnloadFile(const wxString& path)
{
    bool found = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // A partition keeps the removed entries intact behind the others, so their watched flags
        // can still be counted below: a, b, a without a becomes b | a, a.
        auto removed =
            std::stable_partition(m_entries.begin(), m_entries.end(),
                                  [&](const SEntry& entry) { return entry.file->GetFileName() != path; });
        for (auto entry = removed; entry != m_entries.end(); ++entry)
        {
            if (entry->watched)
                --m_watchedFileCount;
        }
        found = removed != m_entries.end();
        m_entries.erase(removed, m_entries.end());
    }
    if (found)
        Wake();
    return found;
}

// One changed entry is enough to unload them all. The lock is released before UnloadFile, which
// takes the same non-recursive mutex. Returns false if the path is not loaded or unchanged.
bool CSxPFileManager::UnloadChangedFile(const wxString& path)
{
    bool changed = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (const SEntry& entry : m_entries)
            changed = changed || (entry.file->GetFileName() == path && entry.file->ChangedSinceRead());
    }
    return changed && UnloadFile(path);
}

int CSxPFileManager::GetLoadedFileCount() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return static_cast<int>(m_entries.size());
}

int CSxPFileManager::GetWatchedFolderCount() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return static_cast<int>(m_watches.size());
}

// Runs on the watcher thread. The first change posts a GUI callback; while that one is scheduled,
// further changes are just appended for it to find.
void CSxPFileManager::QueueHint(std::vector<std::pair<unsigned long, wxString>> changed)
{
    bool post = false;
    {
        std::lock_guard<std::mutex> lock(m_hints->lock);
        if (m_hints->closed || !m_hints->ui)
            return;
        m_hints->pending.insert(m_hints->pending.end(), changed.begin(), changed.end());
        post = !m_hints->scheduled;
        m_hints->scheduled = true;
    }
    if (!post)
        return;
    // The UI outlives the manager, which is running (not stopped) here.
    std::shared_ptr<SHintQueue> hints = m_hints;
    // The queue's lock is already released here, because ShowHints takes it as well.
    m_ui->CallOnGuiThread([hints]() { ShowHints(hints); });
}

// Shows batch after batch until the queue is empty. The scheduled flag is cleared under the same
// lock as the test for emptiness, so a change is either seen by this loop or posts a new callback.
void CSxPFileManager::ShowHints(const std::shared_ptr<SHintQueue>& hints)
{
    for (;;)
    {
        std::vector<wxString> names;
        ICorrectionFileUi* ui = nullptr;
        {
            std::lock_guard<std::mutex> lock(hints->lock);
            if (hints->closed || hints->pending.empty() || !hints->ui)
            {
                hints->scheduled = false;
                hints->pending.clear();
                return;
            }
            // Lists files in load order, each name once: pending (3, c), (1, a), (3, c) is shown
            // as a, c.
            std::stable_sort(hints->pending.begin(), hints->pending.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            for (const auto& change : hints->pending)
            {
                if (std::find(names.begin(), names.end(), change.second) == names.end())
                    names.push_back(change.second);
            }
            hints->pending.clear();
            ui = hints->ui;
        }
        // Changes found while the box is open are queued and shown after it.
        ui->ShowMessage(ChangeHintText(names), wxT("Hint"), wxOK | wxCENTRE);
    }
}
