// One recorded quantity of a measurement window: a bounded queue of
// time-stamped samples (filled by the window, drained by the recording
// thread), the time bins the recorder window plots, and the CSV file the
// samples go to while the user records to disk.
//
// Locks: the track lock guards the bin tables; the queue's lock guards its
// positions and the output file, so a line is never written to a file that
// is being closed or replaced. The queue's lock is always taken alone.
//
// A file that cannot be created, written, flushed or closed (a full disk)
// is closed at once and its error kept until the recorder takes it to show
// it: that track writes no more lines, and the file ends at the last whole
// line that reached it.
#pragma once

#include "TimeBinTable.h"

#include "OutputFile.h"

#include <wx/string.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct SRecorderSample
{
    double Value = 0.0;
    // Seconds since the recorder's time base was last started.
    double Time = 0.0;
};

class CSampleFifo
{
public:
    explicit CSampleFifo(size_t capacity);
    ~CSampleFifo();

    // False (the sample is dropped) when the queue is full.
    bool Push(const SRecorderSample& sample);
    // The oldest sample and the file generation it was taken under; false
    // when the queue is empty.
    bool Pop(SRecorderSample& sample, uint64_t& generation);
    bool IsEmpty();
    size_t GetCount();
    // Forgets the queued samples; an open file stays open.
    void Clear();

    // Creates (or overwrites) the file unless one is open; whether a file is
    // open afterwards and was opened by this call.
    bool OpenFile(const wxString& path);
    // False when no file was open.
    bool CloseFile();
    bool IsFileOpen();
    // Appends the text when a file is open and it is still the one that was
    // open when the sample was taken (same generation). The lines reach the
    // system at least every FLUSH_INTERVAL while they keep coming.
    bool WriteLine(const std::string& utf8, uint64_t generation);
    // Hands lines still buffered to the system when the last flush lies
    // FLUSH_INTERVAL or longer back (always when the interval is zero).
    void FlushFile(std::chrono::steady_clock::duration interval);
    // The first failure of a file since the last call: its path and the
    // system's text. False when there was none.
    bool TakeFileError(wxString& path, wxString& error);

    static constexpr std::chrono::milliseconds FLUSH_INTERVAL{500};

private:
    std::mutex m_lock;
    std::vector<SRecorderSample> m_samples;
    size_t m_read = 0;
    size_t m_write = 0;
    size_t m_count = 0;
    // Closes the file after a failure, keeping the error. Queue lock held.
    void FailFile();

    COutputFile m_file;
    // Lines written since the last flush, and when that flush was.
    bool m_unflushed = false;
    std::chrono::steady_clock::time_point m_lastFlush;
    wxString m_errorPath;
    wxString m_errorText;
    // Changes whenever the queue is emptied or the file opened or closed, so
    // a sample taken before never reaches another run's file.
    uint64_t m_generation = 0;
};

class CRecordingTrack
{
public:
    // A capacity of 0 makes a track without a queue (it cannot take samples).
    explicit CRecordingTrack(size_t capacity);
    ~CRecordingTrack();

    CRecordingTrack(const CRecordingTrack&) = delete;
    CRecordingTrack& operator=(const CRecordingTrack&) = delete;

    void SetChannel(int measIndex, const wxString& name, const wxString& unit);
    void SetUnit(const wxString& unit);
    void SetPanelIndex(int index) { m_panelIndex = index; }
    wxString GetName() const { return m_name; }
    wxString GetUnit() const { return m_unit; }
    int GetMeasIndex() const { return m_measIndex; }
    int GetPanelIndex() const { return m_panelIndex; }
    // Decimals of the value in the CSV file: 17 for "W", else 6.
    int GetPrecision() const { return m_precision.load(); }
    static int PrecisionForUnit(const wxString& unit) { return unit == wxS("W") ? 17 : 6; }

    // Empties both bin tables (1 ms bins again) and the queue.
    void Reset();
    // Non-empty path: creates the file (overwriting) unless one is open;
    // whether a file is open afterwards and was opened now. Empty path:
    // closes the open file; false when none was open. False without a queue.
    bool SetFile(const wxString& path);
    bool IsFileOpen();

    // Queue side (any thread).
    bool Push(const SRecorderSample& sample);
    bool Pop(SRecorderSample& sample, uint64_t& generation);
    bool IsFifoEmpty();
    bool WriteLine(const std::string& utf8, uint64_t generation);
    void FlushFile(std::chrono::steady_clock::duration interval);
    bool TakeFileError(wxString& path, wxString& error);

    // Folds a sample into the bins, merging bin pairs while the time lies
    // beyond the table. A time that is negative or not finite is ignored.
    void AddToBins(double time, double value);
    // The plot points of the current table: for the filled bins before the
    // one that is being filled, the time since the first such bin and the
    // mean. False (both empty) when there is no such bin.
    bool GetPlotPoints(std::vector<double>& times, std::vector<double>& values);

    // Held by whoever takes samples out of the queue and handles them (the
    // recording thread, or the GUI thread draining a track before its file
    // closes), so a track's lines keep the queue's order. Taken before the
    // track's and the queue's locks.
    std::mutex& GetConsumerLock() { return m_consumerLock; }

    // The current table's width and last used bin, and bin i (tests, plots).
    double GetBinWidth();
    uint32_t GetLastUsedBin();
    SRecorderBin GetBin(uint32_t index);

private:
    CTimeBinTable& Current() { return m_tables[m_current]; }
    void FoldBins();

    std::mutex m_consumerLock;
    std::mutex m_lock;
    std::unique_ptr<CSampleFifo> m_fifo;
    int m_current = 0;
    double m_baseWidth = 0.001;
    int m_measIndex = 0;
    wxString m_name;
    wxString m_unit;
    std::atomic<int> m_precision{6};
    int m_panelIndex = 0;
    CTimeBinTable m_tables[2];
};
