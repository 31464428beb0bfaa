// The recorder with four tracks at 1,000 samples/s each, recording to disk:
// every queued sample must reach its file, in order. Usage:
//   bench_recorder [seconds]   (60 by default)
// Prints one line per track; the last line gives the worst figures.
#include "Recorder.h"
#include "RecordingTrack.h"

#include <wx/filename.h>
#include <wx/init.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

// Feeds every track the same steadily rising values at a fixed pace, counting per track which ones
// AddSample accepted and which it refused. After the worker is stopped, each track's CSV file is
// read back, and its line count and order are checked against the accepted count. Losses show only
// in the printed figures: the exit status is 1 only when the setup fails.
int main(int argc, char** argv)
{
    wxInitializer toolkit;
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    constexpr int TRACKS = 4;
    constexpr int RATE = 1000;

    // mkdtemp replaces the X's in place, so this must be a writable array, and folder points into
    // it.
    char pattern[] = "/tmp/bench-recorder-XXXXXX";
    const char* folder = mkdtemp(pattern);
    if (!folder)
    {
        std::perror("mkdtemp");
        return 1;
    }

    auto* recorder = new CRecorder(wxString::FromUTF8(folder));
    CRecordingTrack* tracks[TRACKS];
    for (int t = 0; t < TRACKS; ++t)
    {
        tracks[t] = recorder->AddTrack(CRecorder::WINDOW_TRACK_CAPACITY);
        tracks[t]->SetChannel(t, wxString::Format("Meas %d", t + 1), "W");
    }
    if (!cxRunJoinableWorker(recorder))
    {
        std::fprintf(stderr, "the recording thread did not start\n");
        return 1;
    }
    recorder->ResetTracks();
    recorder->SetRecordFilePrefix("Bench_Track");

    long queued[TRACKS] = {};
    long dropped[TRACKS] = {};
    auto next = std::chrono::steady_clock::now();
    for (long i = 0; i < static_cast<long>(seconds) * RATE; ++i)
    {
        for (int t = 0; t < TRACKS; ++t)
        {
            if (recorder->AddSample(tracks[t], 1e-6 * (i + 1)))
                ++queued[t];
            else
                ++dropped[t];
        }
        // The deadline advances from the previous deadline, not from the current time, so a late
        // wake-up is made up by shorter sleeps instead of slowing the rate.
        next += std::chrono::microseconds(1000000 / RATE);
        std::this_thread::sleep_until(next);
    }
    recorder->SetRecordFilePrefix(wxString());
    cxStopAndJoinWorker(recorder);

    long worstDropped = 0;
    long worstMissing = 0;
    for (int t = 0; t < TRACKS; ++t)
    {
        std::ifstream in(std::string(folder) + "/Bench_Track" + std::to_string(t + 1) + ".csv");
        std::string line;
        long lines = 0;
        long outOfOrder = 0;
        double last = -1.0;
        while (std::getline(in, line))
        {
            // Without a comma, find gives npos and adding 1 wraps to 0, so the whole line is
            // parsed.
            const double value = std::strtod(line.c_str() + line.find(',') + 1, nullptr);
            // Values were queued strictly rising, so a repeated one counts here too.
            if (value <= last)
                ++outOfOrder;
            last = value;
            ++lines;
        }
        // Lines out of order don't count as delivered: 1000 queued, 998 lines and 1 out of order
        // give 3 missing. A file that can't be opened has 0 lines, so all its queued samples are
        // missing.
        const long missing = queued[t] - lines + outOfOrder;
        std::printf("track %d: queued %ld, dropped %ld, lines %ld, out of order %ld\n", t + 1, queued[t], dropped[t],
                    lines, outOfOrder);
        worstDropped = std::max(worstDropped, dropped[t]);
        worstMissing = std::max(worstMissing, missing);
    }
    wxFileName::Rmdir(wxString::FromUTF8(folder), wxPATH_RMDIR_RECURSIVE);
    std::printf("worst: dropped %ld, missing lines %ld\n", worstDropped, worstMissing);
    return 0;
}
