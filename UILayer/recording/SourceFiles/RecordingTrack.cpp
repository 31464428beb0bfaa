/*
 * Queues recorder samples for writing to a file and condenses timed values into bins for plotting.
 * A sample leaves Pop with a generation number, and the line made from it goes back with that
 * number to WriteLine, which refuses it if the queue was cleared or the file opened, closed or
 * failed in between. AddToBins works apart from the queue, folding one bin table into the other
 * when a time reaches the span. Queue and tables have separate locks.
 */
#include "RecordingTrack.h"

#include <wx/log.h>

#include <cmath>

namespace
{
// The trace mask of the recorder's diagnostics (wxLog::AddTraceMask).
const char* const RECORDER_TRACE = "recorder";
} // namespace

// --- CSampleFifo ---

CSampleFifo::CSampleFifo(size_t capacity) : m_samples(capacity) {}

CSampleFifo::~CSampleFifo()
{
    CloseFile();
}

bool CSampleFifo::Push(const SRecorderSample& sample)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // A full queue rejects the new sample and keeps the old ones. Capacity 0 also returns here,
    // before the modulo could divide by zero.
    if (m_count >= m_samples.size())
        return false;
    m_samples[m_write] = sample;
    m_write = (m_write + 1) % m_samples.size();
    ++m_count;
    return true;
}

bool CSampleFifo::Pop(SRecorderSample& sample, uint64_t& generation)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_count == 0)
        return false;
    sample = m_samples[m_read];
    m_read = (m_read + 1) % m_samples.size();
    --m_count;
    // Read under the same lock as the sample, so that a later Clear or file change makes the
    // number stale and WriteLine drops the line.
    generation = m_generation;
    return true;
}

bool CSampleFifo::IsEmpty()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_count == 0;
}

size_t CSampleFifo::GetCount()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_count;
}

void CSampleFifo::Clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_read = m_write = m_count = 0;
    // Samples already popped are beyond reach here; the new generation keeps their lines out of
    // the file.
    ++m_generation;
}

// Refuses while a file is open, without recording an error; a failed open also returns false but
// leaves its reason for TakeFileError.
bool CSampleFifo::OpenFile(const wxString& path)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_file.IsOpened())
        return false;
    ++m_generation;
    // Created with the user's umask, like any other file of the user's.
    if (!m_file.Open(path, "wb"))
    {
        FailFile();
        return false;
    }
    m_unflushed = false;
    m_lastFlush = std::chrono::steady_clock::now();
    return true;
}

bool CSampleFifo::CloseFile()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_file.IsOpened())
        return false;
    ++m_generation;
    if (!m_file.Close())
        FailFile();
    m_unflushed = false;
    return true;
}

// Callers must hold m_lock, which is not recursive. The first error is kept until TakeFileError
// collects it, so follow-up failures cannot replace the cause.
void CSampleFifo::FailFile()
{
    ++m_generation;
    if (m_errorText.empty())
    {
        m_errorPath = m_file.GetPath();
        m_errorText = m_file.GetErrorText();
    }
    // Closed once; a second failure of the close adds nothing to tell.
    m_file.Close();
    m_unflushed = false;
}

// An interval of zero flushes pending lines at once; otherwise nothing happens until that much
// time has passed since the last flush.
void CSampleFifo::FlushFile(std::chrono::steady_clock::duration interval)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_file.IsOpened() || !m_unflushed)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (interval.count() > 0 && now - m_lastFlush < interval)
        return;
    m_lastFlush = now;
    m_unflushed = false;
    if (!m_file.Flush())
        FailFile();
}

bool CSampleFifo::TakeFileError(wxString& path, wxString& error)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_errorText.empty())
        return false;
    path = m_errorPath;
    error = m_errorText;
    m_errorPath.clear();
    m_errorText.clear();
    return true;
}

bool CSampleFifo::IsFileOpen()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_file.IsOpened();
}

bool CSampleFifo::WriteLine(const std::string& utf8, uint64_t generation)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_file.IsOpened() || generation != m_generation)
        return false;
    if (!m_file.Write(utf8.data(), utf8.size()))
    {
        FailFile();
        return false;
    }
    m_unflushed = true;
    // A steady stream of lines is flushed here; lines that stop coming are
    // flushed by the recording thread's regular sweep (FlushFile).
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastFlush >= FLUSH_INTERVAL)
    {
        m_lastFlush = now;
        m_unflushed = false;
        if (!m_file.Flush())
        {
            FailFile();
            return false;
        }
    }
    return true;
}

// --- CRecordingTrack ---

CRecordingTrack::CRecordingTrack(size_t capacity)
{
    // Capacity 0 makes a track without queue or file: Push, Pop and the file calls then have no
    // effect, and only the bins work.
    if (capacity != 0)
        m_fifo = std::make_unique<CSampleFifo>(capacity);
    Reset();
}

CRecordingTrack::~CRecordingTrack() = default;

void CRecordingTrack::SetChannel(int measIndex, const wxString& name, const wxString& unit)
{
    m_measIndex = measIndex;
    m_name = name;
    SetUnit(unit);
}

void CRecordingTrack::SetUnit(const wxString& unit)
{
    m_unit = unit;
    m_precision = PrecisionForUnit(unit);
}

void CRecordingTrack::Reset()
{
    m_baseWidth = 0.001;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_current = 0;
        m_tables[0].Reset(m_baseWidth);
        m_tables[1].Reset(2.0 * m_baseWidth);
    }
    if (m_fifo)
        m_fifo->Clear();
}

bool CRecordingTrack::SetFile(const wxString& path)
{
    if (!m_fifo)
        return false;
    if (path.empty())
        return m_fifo->CloseFile();
    return m_fifo->OpenFile(path);
}

bool CRecordingTrack::IsFileOpen()
{
    return m_fifo && m_fifo->IsFileOpen();
}

bool CRecordingTrack::Push(const SRecorderSample& sample)
{
    return m_fifo && m_fifo->Push(sample);
}

bool CRecordingTrack::Pop(SRecorderSample& sample, uint64_t& generation)
{
    return m_fifo && m_fifo->Pop(sample, generation);
}

bool CRecordingTrack::IsFifoEmpty()
{
    return !m_fifo || m_fifo->IsEmpty();
}

bool CRecordingTrack::WriteLine(const std::string& utf8, uint64_t generation)
{
    return m_fifo && m_fifo->WriteLine(utf8, generation);
}

void CRecordingTrack::FlushFile(std::chrono::steady_clock::duration interval)
{
    if (m_fifo)
        m_fifo->FlushFile(interval);
}

bool CRecordingTrack::TakeFileError(wxString& path, wxString& error)
{
    return m_fifo && m_fifo->TakeFileError(path, error);
}

// Callers must hold m_lock. The spare table is overwritten with merged pairs of bins at twice the
// width and becomes current; the two alternate from fold to fold.
void CRecordingTrack::FoldBins()
{
    const int other = 1 - m_current;
    m_tables[other].FoldFrom(m_tables[m_current]);
    m_current = other;
}

void CRecordingTrack::AddToBins(double time, double value)
{
    // Infinity would keep the fold loop below running forever, and NaN would pass it and reach the
    // integer conversion, which is undefined for it.
    if (!std::isfinite(time) || time < 0.0)
        return;
    uint32_t index = 0;
    bool inTable = false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        while (time >= Current().GetSpan())
            FoldBins();
        CTimeBinTable& table = Current();
        const double position = time / table.GetWidth();
        // At width 0.001, time 0.0025 gives position 2.5 and bin 2; after one fold the width is
        // 0.002 and the same time falls in bin 1. A position at or above the bin count is capped
        // there and not recorded as last used.
        index = position >= table.GetBinCount() ? table.GetBinCount() : static_cast<uint32_t>(position);
        table.BinFor(index).Add(time, value);
        inTable = index < table.GetBinCount();
        if (inTable)
            table.SetLastUsedBin(index);
    }
    if (inTable)
        wxLogTrace(RECORDER_TRACE, "LastestUsedBin = %u", index);
}

bool CRecordingTrack::GetPlotPoints(std::vector<double>& times, std::vector<double>& values)
{
    times.clear();
    values.clear();
    std::lock_guard<std::mutex> guard(m_lock);
    const CTimeBinTable& table = Current();
    const uint32_t last = table.GetLastUsedBin();
    double origin = 0.0;
    bool haveOrigin = false;
    // Stops before the last used bin, which may still be gathering samples, so a track with only
    // bin 0 in use yields no points.
    for (uint32_t i = 0; i < last; ++i)
    {
        const SRecorderBin& bin = table.GetBin(i);
        // Negated so that a NaN first time is skipped as well as zero.
        if (!(bin.FirstTime > 0.0))
            continue;
        if (!haveOrigin)
        {
            // The first plotted bin defines time 0: first times 0.5 and 0.75 come out as 0 and
            // 0.25.
            origin = bin.FirstTime;
            haveOrigin = true;
            times.reserve(last - i);
            values.reserve(last - i);
        }
        times.push_back(bin.FirstTime - origin);
        values.push_back(bin.Mean);
    }
    return haveOrigin;
}

double CRecordingTrack::GetBinWidth()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return Current().GetWidth();
}

uint32_t CRecordingTrack::GetLastUsedBin()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return Current().GetLastUsedBin();
}

SRecorderBin CRecordingTrack::GetBin(uint32_t index)
{
    std::lock_guard<std::mutex> guard(m_lock);
    return index < CTimeBinTable::BIN_COUNT ? Current().GetBin(index) : SRecorderBin();
}
