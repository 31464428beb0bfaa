// The correction file manager's notes to the user about a channel's file:
// missing, or a frequency outside its range.
#include "SxPFileManager.h"
#include "SxPFileHintQueue.h"

#include <wx/defs.h>

namespace
{
// Kinds other than gamma read as "offset".
wxString KindText(int kind)
{
    return kind == CORRECTION_FILE_GAMMA ? wxString(wxT("gamma")) : wxString(wxT("offset"));
}
} // namespace

// Queues a note on every call; unlike the frequency note, repeats are not filtered here.
void CSxPFileManager::ReportMissingFile(const wxString& channel, const wxString& path, int kind)
{
    QueueNote(wxT("Channel ") + channel + wxT(": the ") + KindText(kind) + wxT(" file\n'") + path +
              wxT("'\nis not found. The channel's ") + KindText(kind) + wxT(" correction is off."));
}

void CSxPFileManager::ReportFrequencyOutsideFile(const wxString& channel, const wxString& path, int kind)
{
    {
        // The first report for a channel and path passes, a repeat ends here. The kind is not part
        // of the key. The lock covers just this check and is free again before the note is queued.
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_outsideTold.insert({channel, path}).second)
            return;
    }
    QueueNote(wxT("Channel ") + channel + wxT(": the frequency lies outside the range of the ") +
              KindText(kind) + wxT(" file\n'") + path +
              wxT("'.\nThe value of the file's nearest frequency is used."));
}

// Notes collect until the GUI callback runs, so a burst of them, such as three channels with
// missing files, gives one box and one posted call.
void CSxPFileManager::QueueNote(const wxString& text)
{
    {
        std::lock_guard<std::mutex> lock(m_hints->lock);
        if (m_hints->closed || !m_hints->ui)
            return;
        m_hints->notes.push_back(text);
        if (m_hints->notesScheduled)
            return;
        m_hints->notesScheduled = true;
    }
    // The UI outlives the manager, which is running (not stopped) here.
    std::shared_ptr<SHintQueue> hints = m_hints;
    m_ui->CallOnGuiThread([hints]() { ShowNotes(hints); });
}

void CSxPFileManager::ShowNotes(const std::shared_ptr<SHintQueue>& hints)
{
    wxString text;
    ICorrectionFileUi* ui = nullptr;
    {
        std::lock_guard<std::mutex> lock(hints->lock);
        // Cleared together with taking the notes, under one lock. A note that arrives while the
        // box is open therefore posts its own callback, where ShowHints would loop instead.
        hints->notesScheduled = false;
        if (!hints->closed && hints->ui)
        {
            for (const wxString& note : hints->notes)
                text += (text.empty() ? wxString() : wxString(wxT("\n\n"))) + note;
            ui = hints->ui;
        }
        hints->notes.clear();
    }
    // The text is empty if the queue was closed before this callback ran. The box opens outside
    // the lock, so reporting threads are not blocked by it.
    if (ui && !text.empty())
        ui->ShowMessage(text, wxT("Warning"), wxOK | wxICON_WARNING);
}
