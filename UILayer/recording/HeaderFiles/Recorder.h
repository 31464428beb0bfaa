// The recording thread of a recorder window: drains the sample queues of up
// to four tracks, folds every sample into the track's time bins and, while
// the user records to disk, appends one CSV line per sample to the track's
// file ("<time in ms><separator><value>\n", UTF-8, the user's decimal
// character and list separator).
//
// The recorder window owns it: it runs it with cxRunJoinableWorker and ends
// it with cxStopAndJoinWorker, which returns once the thread is gone; the
// destructor deletes the remaining tracks and closes their files.
//
// While the window records (SetRecording) or a track writes to a file, the
// thread looks for samples every 10 ms. Otherwise, once every queue is
// empty, it sleeps until a sample, a removed track, a file or a recording
// wakes it: a window that records nothing costs no wake-ups.
//
// Tracks are deleted only by the recording thread (RemoveTrack queues them)
// or after it ended, so a track taken from the list stays valid while the
// thread works on it. The recorder lock (one for all recorders) guards the
// track and removal lists; the thread never holds it while it formats or
// writes. Order: recorder lock, then a track's lock; a queue's lock alone.
#pragma once

#include "HiResStopwatch.h"
#include "LocaleNumberText.h"
#include "cxSemaphoreWorker.h"

#include <wx/string.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class CRecordingTrack;

// One CSV line of a sample: the time in milliseconds (3 decimals) and the
// value (precision decimals), trailing zeros trimmed, separated by the list
// separator, ending in "\n"; UTF-8.
std::string FormatRecordLine(const LocaleNumberText& numbers, double seconds, double value, int precision);

// A track file that could not be created, written or closed: the file's
// path and the system's text. The track writes no more lines to it.
struct SRecordFileError
{
    wxString Path;
    wxString Error;
    // Lines of the run reached the file and are kept there.
    bool Written = false;
};

class CRecorder : public cxSemaphoreWorker
{
public:
    static constexpr size_t WINDOW_TRACK_CAPACITY = 250;

    // folder: where track files go, made (with its parents) when a file is
    // opened; a separator is appended when it lacks one. Starts the time base.
    explicit CRecorder(const wxString& folder);
    // Deletes every track (closing its files). The thread must have ended.
    ~CRecorder() override;

    // The recorder lock shared by all recorders.
    static std::recursive_mutex& GetRecorderLock();

    // GUI thread: track management.
    CRecordingTrack* AddTrack(size_t capacity);
    // Queues the track for deletion by the recording thread.
    int RemoveTrack(CRecordingTrack* track);
    // Whether the track is in the list (not removed).
    bool HasTrack(const CRecordingTrack* track);
    size_t GetTrackCount();
    // Whether any track writes to a file.
    bool HasOpenTrackFile();

    // Any thread: stamps the value with the elapsed time and queues it.
    // False for a null track, a track without queue or a full queue.
    bool AddSample(CRecordingTrack* track, double value);
    // GUI thread: whether the window records (its Start pressed); the thread
    // keeps looking for samples every 10 ms meanwhile.
    void SetRecording(bool recording);
    // Empties every track's bins and queue and restarts the time base.
    void ResetTracks();
    // Non-empty prefix: track n (1-based list position) opens
    // "<prefix><n>.csv" in the folder; empty: every track's file is closed,
    // after the samples still queued have been written to it.
    bool SetRecordFilePrefix(const wxString& prefix);
    // Opens (non-empty name) or closes the track's file; false for a null track.
    bool OpenTrackFile(CRecordingTrack* track, const wxString& name);
    // The track's plot points; false for a track not (or no longer) in the list.
    bool GetPlotPoints(CRecordingTrack* track, std::vector<double>& times, std::vector<double>& values);
    wxString GetRecordFolder() const { return m_folder; }
    double GetElapsedSeconds() const { return m_stopwatch.GetElapsedSeconds(); }

    // Called (on any thread, the recording thread included) whenever a file
    // failure has been kept for TakeFileErrors. Set it before the thread
    // runs; it must only queue work for the GUI thread.
    void SetFileErrorNotice(std::function<void()> notice) { m_fileErrorNotice = std::move(notice); }
    // The file failures kept since the last call, oldest first.
    std::vector<SRecordFileError> TakeFileErrors();
    // Hands the lines buffered for each track's file to the system when its
    // last flush lies the interval or longer back. The thread does so
    // several times a second, so a recording on disk lags by at most about
    // a second. Called by the thread only (or by a test while no thread
    // runs).
    void FlushTrackFiles(std::chrono::steady_clock::duration interval);

    // One pass of the thread: removals, then one sample from each track
    // with a queued sample. Returns whether any sample was handled. Called
    // by the thread only (or by a test while no thread runs).
    bool RunOnePass();

protected:
    ExitCode Entry() override;
    void DoUnitOfWork() override {}

private:
    // Wakes the thread if it sleeps without a time-out.
    void WakeIfAsleep();
    // Sleeps until woken, unless work came before the thread could say so.
    void SleepUntilWoken();
    void ProcessRemovals();
    // Takes the oldest queued sample of the track, folds it into the bins
    // and writes its line; false when the queue was empty.
    bool ConsumeOne(CRecordingTrack* track);
    void ClearTracks();
    // Keeps the track's file failure, if any, and gives notice of it.
    void CollectFileError(CRecordingTrack* track);

    wxString m_folder;
    CHiResStopwatch m_stopwatch;
    std::vector<CRecordingTrack*> m_tracks;
    std::vector<CRecordingTrack*> m_removals;
    LocaleNumberText m_numbers;
    // The thread's copy of the track list, reused between passes.
    std::vector<CRecordingTrack*> m_passTracks;
    std::function<void()> m_fileErrorNotice;
    // Guarded by the recorder lock.
    std::vector<SRecordFileError> m_fileErrors;
    std::atomic<bool> m_recording{false};
    // Set by the thread before it sleeps without a time-out; whoever brings
    // work clears it and wakes the thread.
    std::atomic<bool> m_asleep{false};
};
