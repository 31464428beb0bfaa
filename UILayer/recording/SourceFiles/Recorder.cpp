/*
 * Runs a worker thread that moves samples from each track's queue into its time bins and, while a
 * file is open, into its CSV file. AddSample stamps and queues a value and wakes the thread; Entry
 * then makes passes, each taking at most one sample from each track. The recorder lock guards the
 * track list, the pending removals and the collected file errors. Tracks are deleted by the thread
 * between passes or by the destructor, so the thread must have ended before the recorder is
 * destroyed. File failures are gathered from the tracks and kept until TakeFileErrors fetches
 * them.
 */
#include "Recorder.h"
#include "RecordingTrack.h"

#include "FolderCreation.h"

#include <wx/filename.h>

#include <algorithm>
#include <new>

namespace
{
// How long the thread waits for samples while the window records and every
// queue is empty; a stop request wakes it at once.
constexpr int IDLE_WAIT_MS = 10;
// How often the thread looks for track files with lines still buffered.
constexpr std::chrono::milliseconds FLUSH_SWEEP{250};
} // namespace

// The time is given in milliseconds with precision 3: a sample at 1.25 s is formatted from 1250.
std::string FormatRecordLine(const LocaleNumberText& numbers, double seconds, double value, int precision)
{
    wxString time;
    wxString number;
    numbers.FormatLocalTrimmed(time, seconds * 1000.0, -1, 3);
    numbers.FormatLocalTrimmed(number, value, -1, precision);
    std::string line = time.ToStdString();
    line += numbers.GetListSeparator();
    line += number.ToStdString();
    line += '\n';
    return line;
}

CRecorder::CRecorder(const wxString& folder)
    : cxSemaphoreWorker(nullptr, nullptr, wxTHREAD_JOINABLE), m_folder(folder)
{
    // The empty check comes first because Last() needs at least one character.
    if (!m_folder.empty() && !wxFileName::IsPathSeparator(m_folder.Last()))
        m_folder += wxFILE_SEP_PATH;
    m_stopwatch.Start();
}

CRecorder::~CRecorder()
{
    ClearTracks();
}

// One lock shared by all recorders. It must be recursive: SetRecordFilePrefix and ProcessRemovals
// hold it while CollectFileError takes it again.
std::recursive_mutex& CRecorder::GetRecorderLock()
{
    static std::recursive_mutex lock;
    return lock;
}

CRecordingTrack* CRecorder::AddTrack(size_t capacity)
{
    CRecordingTrack* track = new (std::nothrow) CRecordingTrack(capacity);
    if (!track)
        return nullptr;
    std::lock_guard<std::recursive_mutex> guard(GetRecorderLock());
    m_tracks.push_back(track);
    return track;
}

// Only notes the request, since the thread may be using the track in its current pass.
// ProcessRemovals deletes it at the start of a later pass.
int CRecorder::RemoveTrack(CRecordingTrack* track)
{
    {
        std::lock_guard<std::recursive_mutex> guard(GetRecorderLock());
        if (track)
            m_removals.push_back(track);
    }
    // Removed (and its file closed) by the thread, soon.
    WakeIfAsleep();
    return 0;
}

// A track waiting for removal already counts as gone, though it still exists. The pointer is only
// compared, so one to a deleted track may be passed.
bool CRecorder::HasTrack(const CRecordingTrack* track)
{
    if (!track)
        return false;
    std::lock_guard<std::recursive_mutex> guard(GetRecorderLock());
    return std::find(m_tracks.begin(), m_tracks.end(), track) != m_tracks.end() &&
           std::find(m_removals.begin(), m_removals.end(), track) == m_removals.end();
}

size_t CRecorder::GetTrackCount()
{
    std::lock_guard<std::recursive_mutex> guard(GetRecorderLock());
    return m_tracks.size();
}

bool CRecorder::AddSample(CRecordingTrack* track, double value)
{
    if (!track)
        return false;
    // The time is taken here, not when the thread gets to the sample, so a wait in the queue does
    // not shift it.
    const bool queued = track->Push({value, m_stopwatch.GetElapsedSeconds()});
    WakeIfAsleep();
    return queued;
}

void CRecorder::SetRecording(bool recording)
{
    m_recording.store(recording);
    WakeIfAsleep();
}

void CRecorder::WakeIfAsleep()
{
    // The exchange lets only one of several simultaneous callers post the wake.
    if (m_asleep.exchange(false))
        PostWake();
}

void CRecorder::ResetTracks()
{
    std::lock_guard<std::recursive_mutex> guard(GetRecorderLock());
    for (CRecordingTrack* track : m_tracks)
        track->Reset();
    m_stopwatch.Start();
}

bool CRecorder::HasOpenTrackFile()
{
    std::lock_guard<std::recursive_mutex> guard(GetRecorderLock());
    for (CRecordingTrack* track : m_tracks)
        if (track->IsFileOpen())
            return true;
    return false;
}

bool CRecorder::SetRecordFilePrefix(const wxString& prefix)
{
    std::lock_guard<std::recursive_mutex> guard(GetRecorderLock());
    int number = 0;
    for (CRecordingTrack* track : m_tracks)
    {
        // Numbers follow the position in the list, from 1: with the prefix "Run_" the third track
        // writes "Run_3.csv".
        ++number;
        if (prefix.empty())
        {
            // Nothing queued during the run may be lost: write it first.
            while (ConsumeOne(track))
            {
            }
            track->SetFile(wxString());
        }
        else
            OpenTrackFile(track, prefix + wxString::Format("%d.csv", number));
        CollectFileError(track);
    }
    return true;
}

// True does not mean that the file was opened: a failure to create it is kept by the track and
// fetched by CollectFileError.
bool CRecorder::OpenTrackFile(CRecordingTrack* track, const wxString& name)
{
    if (!track)
        return false;
    if (name.empty())
    {
        track->SetFile(wxString());
        return true;
    }
    // A folder that cannot be made shows as the file's own error.
    MakeFolderPath(m_folder, wxS_DIR_DEFAULT);
    track->SetFile(wxFileName(m_folder, name).GetFullPath());
    // An open file is flushed by the thread while it stays open.
    WakeIfAsleep();
    return true;
}

bool CRecorder::GetPlotPoints(CRecordingTrack* track, std::vector<double>& times, std::vector<double>& values)
{
    times.clear();
    values.clear();
    std::lock_guard<std::recursive_mutex> guard(GetRecorderLock());
    // The list is searched before the track is touched, as it may have been deleted since. The
    // lock, held until the points are copied, keeps ProcessRemovals from deleting it meanwhile.
    if (!track || std::find(m_tracks.begin(), m_tracks.end(), track) == m_tracks.end())
        return false;
    return track->GetPlotPoints(times, values);
}

void CRecorder::ProcessRemovals()
{
    std::lock_guard<std::recursive_mutex> guard(GetRecorderLock());
    while (!m_removals.empty())
    {
        CRecordingTrack* track = m_removals.back();
        m_removals.pop_back();
        auto found = std::find(m_tracks.begin(), m_tracks.end(), track);
        // A track whose removal was requested twice is no longer listed the second time and must
        // not be deleted again.
        if (found == m_tracks.end())
            continue;
        m_tracks.erase(found);
        // Closed here, so that a failure of the close is still told.
        track->SetFile(wxString());
        CollectFileError(track);
        delete track;
    }
}

bool CRecorder::RunOnePass()
{
    ProcessRemovals();
    {
        std::lock_guard<std::recursive_mutex> guard(GetRecorderLock());
        // Works on a copy so that the recorder lock is not held while samples are formatted and
        // written. The pointers last through the pass because removals run on this same thread.
        m_passTracks = m_tracks;
    }
    bool worked = false;
    // ConsumeOne stands before the "or": the other way round, the first track with a sample would
    // keep the rest from being served in this pass.
    for (CRecordingTrack* track : m_passTracks)
        worked = ConsumeOne(track) || worked;
    return worked;
}

bool CRecorder::ConsumeOne(CRecordingTrack* track)
{
    // Held from taking the sample until its line is written, so two consumers cannot swap the
    // order of lines.
    std::lock_guard<std::mutex> consumer(track->GetConsumerLock());
    SRecorderSample sample;
    uint64_t generation = 0;
    if (!track->Pop(sample, generation))
        return false;
    track->AddToBins(sample.Time, sample.Value);
    // The line is formatted only for an open file. A refused line need not be a failure;
    // CollectFileError then finds no error and returns.
    if (track->IsFileOpen() &&
        !track->WriteLine(FormatRecordLine(m_numbers, sample.Time, sample.Value, track->GetPrecision()), generation))
        CollectFileError(track);
    return true;
}

void CRecorder::CollectFileError(CRecordingTrack* track)
{
    SRecordFileError failure;
    if (!track->TakeFileError(failure.Path, failure.Error))
        return;
    // The failed file is cut back to its whole lines, or removed when none
    // was left: what remains is what the run wrote.
    const wxULongLong size = wxFileName::GetSize(failure.Path);
    failure.Written = size != wxInvalidSize && size > 0;
    {
        std::lock_guard<std::recursive_mutex> guard(GetRecorderLock());
        m_fileErrors.push_back(failure);
    }
    // Called after the error is stored, so a listener that fetches the errors finds it. It runs on
    // whichever thread met the failure.
    if (m_fileErrorNotice)
        m_fileErrorNotice();
}

std::vector<SRecordFileError> CRecorder::TakeFileErrors()
{
    std::lock_guard<std::recursive_mutex> guard(GetRecorderLock());
    std::vector<SRecordFileError> failures;
    // The swap empties the list, so each failure is handed out once.
    failures.swap(m_fileErrors);
    return failures;
}

void CRecorder::FlushTrackFiles(std::chrono::steady_clock::duration interval)
{
    std::vector<CRecordingTrack*> tracks;
    {
        std::lock_guard<std::recursive_mutex> guard(GetRecorderLock());
        tracks = m_tracks;
    }
    for (CRecordingTrack* track : tracks)
    {
        track->FlushFile(interval);
        CollectFileError(track);
    }
}

wxThread::ExitCode CRecorder::Entry()
{
    auto lastSweep = std::chrono::steady_clock::now();
    while (!IsStopRequested() && !TestDestroy())
    {
        const bool worked = RunOnePass();
        const auto now = std::chrono::steady_clock::now();
        // Checked after busy passes too, so steady samples cannot put off the flush. A file last
        // flushed 490 ms ago is passed over and has its turn at the next sweep, at about 740 ms.
        if (now - lastSweep >= FLUSH_SWEEP)
        {
            lastSweep = now;
            FlushTrackFiles(CSampleFifo::FLUSH_INTERVAL);
        }
        if (worked)
            continue;
        // An open file keeps the thread polling even when recording is off; in the long sleep its
        // buffered lines would not be flushed.
        if (m_recording.load() || HasOpenTrackFile())
            GetWakeSignal()->WaitTimeout(IDLE_WAIT_MS);
        else
            SleepUntilWoken();
    }
    return nullptr;
}

void CRecorder::SleepUntilWoken()
{
    m_asleep.store(true);
    // A sample (or removal) that came before the flag was set woke nobody:
    // the pass takes it. One that comes after finds the flag and wakes the
    // thread.
    if (RunOnePass())
    {
        m_asleep.store(false);
        return;
    }
    WaitForWake();
    // A wake that did not come through WakeIfAsleep leaves the flag set, so it is cleared here.
    m_asleep.store(false);
}

void CRecorder::ClearTracks()
{
    std::lock_guard<std::recursive_mutex> guard(GetRecorderLock());
    // Tracks waiting for removal are still in this list, so deleting its entries covers them;
    // m_removals is only emptied.
    for (CRecordingTrack* track : m_tracks)
        delete track;
    m_tracks.clear();
    m_removals.clear();
}
