// bench_data_path: the result path from the sensor to the window, on the
// real threads. The simulated driver library produces results at a raised
// rate; each sensor's acquisition thread takes them from the driver wrapper's
// data callback into the raw ring, its processing thread converts them into
// the processed ring (dBm) and the visualisation ring, and a consumer thread
// standing in for the window's data thread wakes on the window semaphore and
// drains both rings.
//
// Per case it prints results/s delivered into the processed rings, results
// lost (refused by a ring, or notified by the driver and never delivered),
// latency from the driver's data callback to the window's wake-up (p50, p99)
// and the CPU time of the acquisition and processing threads per result and
// in total. The last line names the hardest case.
//
//   bench_data_path [seconds per case]      (default 2)
#include "BenchSupport.h"
#include "Buffers.h"
#include "CSRepository.h"
#include "ChannelList.h"
#include "DLSensorComm.h"
#include "DataChannelRecord.h"
#include "LLDataProcessing.h"
#include "SensorEventHandler.h"
#include "USBDataManager.h"
#include "cxThread.h"

#include <KylSimControl.h>

#include <wx/init.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
using BenchSupport::Percentile;
using BenchSupport::ThreadCpuSeconds;

int64_t NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

class CQuietEvents : public ISensorEventHandler
{
public:
    void OnSensorError(int32_t, uint32_t) override { ++errors; }
    void OnSensorStateChanged(int32_t, int32_t) override {}
    void OnDeviceChanged() override {}
    std::atomic<int> errors{0};
};

// Time stamps of the driver's data callbacks, oldest first: written on the
// driver's thread, read on the consumer's.
class CStampQueue
{
public:
    explicit CStampQueue(size_t capacity) : m_stamps(capacity) {}
    void Push(int64_t stamp)
    {
        const size_t at = m_written.load(std::memory_order_relaxed);
        if (at < m_stamps.size())
        {
            m_stamps[at] = stamp;
            m_written.store(at + 1, std::memory_order_release);
        }
    }
    bool Pop(int64_t& stamp)
    {
        if (m_read >= m_written.load(std::memory_order_acquire))
            return false;
        stamp = m_stamps[m_read++];
        return true;
    }
    size_t Written() const { return m_written.load(std::memory_order_acquire); }

private:
    std::vector<int64_t> m_stamps;
    std::atomic<size_t> m_written{0};
    size_t m_read = 0;
};

// A worker whose thread measures the CPU time its loop takes.
template <class TWorker> class CCpuTimed : public TWorker
{
public:
    template <typename... Args>
    CCpuTimed(std::atomic<double>& cpu, Args&&... args) : TWorker(std::forward<Args>(args)...), m_cpu(cpu)
    {
    }

protected:
    wxThread::ExitCode Entry() override
    {
        const double start = ThreadCpuSeconds();
        wxThread::ExitCode code = TWorker::Entry();
        m_cpu = ThreadCpuSeconds() - start;
        return code;
    }

private:
    std::atomic<double>& m_cpu;
};

using CBenchProcessing = CCpuTimed<CLLDataProcessing>;

// The acquisition thread, with the time stamp of each data callback.
class CBenchAcquisition : public CCpuTimed<CUSBDataManager>
{
public:
    template <typename... Args>
    CBenchAcquisition(CStampQueue& stamps, Args&&... args)
        : CCpuTimed<CUSBDataManager>(std::forward<Args>(args)...), m_stamps(stamps)
    {
    }
    void OnDataAvailable(int32_t sensorHandle, int32_t value) override
    {
        if (m_stamping.load(std::memory_order_relaxed))
            m_stamps.Push(NowNs());
        CUSBDataManager::OnDataAvailable(sensorHandle, value);
    }
    void StartStamping() { m_stamping = true; }

private:
    CStampQueue& m_stamps;
    std::atomic<bool> m_stamping{false};
};

struct SCase
{
    const char* name;
    int sensors;
    bool trace;
    double ratePerSensor; // results/s the sensors are set to deliver
};

struct SResult
{
    double resultsPerSecond = 0;
    uint64_t delivered = 0;
    uint64_t lost = 0;
    double p50Ms = 0, p99Ms = 0;
    double cpuUsPerResult = 0;
    double cpuPercent = 0;
};

// One sensor's channel and its window.
struct SChannel
{
    CDataChannelRecord record;
    CBuffers* visualization = nullptr;
    wxSemaphore consumer;
    std::atomic<int> unitMode{2};
    std::atomic<unsigned char> newData{0};
    std::unique_ptr<CStampQueue> stamps;
    std::atomic<double> acquisitionCpu{0};
    std::atomic<double> processingCpu{0};
    CBenchAcquisition* acquisition = nullptr;
    CChannelNode* node = nullptr;
    int32_t handle = 0;

    // The consumer's side.
    std::thread window;
    std::atomic<bool> windowStop{false};
    uint64_t valuesDelivered = 0;
    std::vector<double> latenciesMs;
};

// The window's data thread: drains both rings on each wake-up.
void RunWindow(SChannel& channel, uint32_t blockLength)
{
    std::vector<double> values(CChannelNode::VisualizationBufferCapacity);
    uint64_t pendingValues = 0;
    for (;;)
    {
        const bool woken = channel.consumer.WaitTimeout(20) == wxSEMA_NO_ERROR;
        const int64_t wokenAt = NowNs();
        uint32_t count = 0;
        {
            CCSLock lock(CS_CATEGORY_PROCESSED_BUFFER, channel.record.ProcessedBufferLock, "RunWindow",
                         __LINE__);
            count = channel.record.ProcessedBuffer->GetCount();
            channel.record.ProcessedBuffer->Read(values.data(), count);
            const uint32_t shown = channel.visualization->GetCount();
            channel.visualization->Read(values.data(), shown);
        }
        channel.valuesDelivered += count;
        pendingValues += count;
        while (pendingValues >= blockLength)
        {
            pendingValues -= blockLength;
            int64_t stamp = 0;
            if (channel.stamps->Pop(stamp) && woken)
                channel.latenciesMs.push_back(1e-6 * static_cast<double>(wokenAt - stamp));
        }
        if (!woken && channel.windowStop.load())
            return;
    }
}
} // namespace

namespace
{
std::string BenchConfiguration(int sensors)
{
    std::string configuration;
    for (int i = 0; i < sensors; ++i)
        configuration += "KYL-18P:" + std::to_string(500001 + i) + " pulse=-10 off=none noise=-50\n";
    return configuration;
}

SResult RunCase(const SCase& c, double seconds)
{
    SResult result;
    // Sensor time runs faster so that a scalar result every 1 ms (a trace
    // every 10 ms) of sensor time arrives at the case's rate.
    const double sensorRate = c.trace ? 100.0 : 1000.0;
    if (KylSimReset(BenchConfiguration(c.sensors).c_str()) != KYL_SUCCESS)
    {
        std::fprintf(stderr, "simulator configuration refused\n");
        std::exit(2);
    }
    KylSimSetSpeedUp(c.ratePerSensor / sensorRate);

    CQuietEvents events;
    CDLSensorComm comm;
    comm.OpenComm(&events);
    std::unique_ptr<CChannelList> list(comm.GetDeviceList());
    CCSRepository* repository = CCSRepository::GetInstance();
    const uint32_t blockLength = c.trace ? 8192 : 1;

    std::vector<std::unique_ptr<SChannel>> channels;
    for (CChannelNode* node = list ? list->GetFirstNode() : nullptr; node; node = node->GetNext())
    {
        auto channel = std::make_unique<SChannel>();
        channel->node = node;
        if (comm.OpenSensor(&channel->handle, node->ResourceName) != 0)
            continue;
        node->SensorHandle = static_cast<uint32_t>(channel->handle);
        channel->visualization = node->VisualizationBuffer;
        channel->stamps =
            std::make_unique<CStampQueue>(static_cast<size_t>(c.ratePerSensor * (seconds + 2.0)));
        channel->latenciesMs.reserve(static_cast<size_t>(c.ratePerSensor * (seconds + 2.0)));

        CDataChannelRecord& record = channel->record;
        record.SetSensorName(node->ResourceName);
        record.SensorHandle = node->SensorHandle;
        record.RawBufferLock = repository->CreateLock(CS_CATEGORY_RAW_BUFFER);
        // As a channel start does: the node's buffer lock guards the
        // processed and the visualisation buffer.
        record.ProcessedBufferLock = node->GetBufferLock();
        record.ProcessingWakeSignal = new wxSemaphore;
        record.RawBuffer = new CBuffers(307200, "RawDataBuffer");
        record.ProcessedBuffer = new CBuffers(307200, "ProcessedDataBuffer");
        record.ProcessingExitSignal = new wxSemaphore;
        record.ProcessingThread = new CBenchProcessing(
            channel->processingCpu, record.ProcessingExitSignal, record.ProcessingWakeSignal,
            record.RawBuffer, record.ProcessedBuffer, channel->visualization, &channel->consumer,
            record.RawBufferLock, record.ProcessedBufferLock, &channel->newData, &channel->unitMode);
        record.AcquisitionExitSignal = new wxSemaphore;
        channel->acquisition = new CBenchAcquisition(
            *channel->stamps, channel->acquisitionCpu, &comm, nullptr, record.AcquisitionExitSignal,
            node->SensorHandle, record.ProcessingWakeSignal, record.RawBuffer, record.RawBufferLock,
            static_cast<int>(CS_CATEGORY_RAW_BUFFER), c.trace ? 8192u : 0u, &channel->unitMode, nullptr, 0);
        record.AcquisitionThread = channel->acquisition;
        channels.push_back(std::move(channel));
    }

    // Set-up as the channel manager sends it, then the start.
    for (auto& channel : channels)
    {
        const int32_t h = channel->handle;
        comm.SendCommand(h, "INIT:CONT OFF", nullptr);
        comm.SendCommand(h, "ABOR", nullptr);
        if (c.trace)
        {
            comm.SendCommand(h, "SENS:FUNC \"XTIM:POW\"", nullptr);
            comm.SendCommand(h, "SENS:TRAC:POIN 8192", nullptr);
            comm.SendCommand(h, "SENS:TRAC:TIME 0.01", nullptr);
        }
        else
        {
            comm.SendCommand(h, "SENS:FUNC \"POW:AVG\"", nullptr);
            comm.SendCommand(h, "SENS:POW:AVG:CHOP:STAT OFF", nullptr);
            comm.SendCommand(h, "SENS:POW:AVG:APER 0.001", nullptr);
        }
        cxRunJoinableWorker(channel->record.ProcessingThread);
        if (!cxRunJoinableWorker(channel->record.AcquisitionThread))
            channel->acquisition = nullptr;
    }
    // Until every set-up command has been accepted and answered.
    for (auto& channel : channels)
        while (comm.GetQueuedCommandCount(channel->handle) > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    for (auto& channel : channels)
    {
        SChannel* raw = channel.get();
        channel->window = std::thread([raw, blockLength] { RunWindow(*raw, blockLength); });
        if (channel->acquisition)
        {
            channel->acquisition->SetAcquiring(true);
            channel->acquisition->StartStamping();
        }
    }
    const auto started = Clock::now();
    for (auto& channel : channels)
        comm.SendCommand(channel->handle, "INIT:CONT ON", nullptr);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    for (auto& channel : channels)
        comm.SendCommand(channel->handle, "INIT:CONT OFF", nullptr);
    const double measured = std::chrono::duration<double>(Clock::now() - started).count();
    for (auto& channel : channels)
        while (comm.GetQueuedCommandCount(channel->handle) > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // What was notified by then drains through the threads.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    uint64_t notified = 0;
    uint64_t refused = 0;
    double cpu = 0;
    std::vector<double> latencies;
    for (auto& channel : channels)
    {
        if (channel->acquisition)
            refused += channel->acquisition->GetRefusedBlockCount();
        if (channel->record.ProcessingThread)
            refused += channel->record.ProcessingThread->GetRefusedProcessedCount();
        channel->acquisition = nullptr;
        channel->record.StopThreads();
        channel->windowStop = true;
        channel->window.join();
        cpu += channel->acquisitionCpu + channel->processingCpu;
        notified += channel->stamps->Written();
        result.delivered += channel->valuesDelivered / blockLength;
        latencies.insert(latencies.end(), channel->latenciesMs.begin(), channel->latenciesMs.end());
        channel->record.Release();
    }
    comm.CloseComm();

    result.lost = refused + (notified > result.delivered ? notified - result.delivered : 0);
    result.resultsPerSecond = static_cast<double>(result.delivered) / measured;
    result.p50Ms = Percentile(latencies, 0.50);
    result.p99Ms = Percentile(latencies, 0.99);
    result.cpuUsPerResult = result.delivered ? 1e6 * cpu / static_cast<double>(result.delivered) : 0.0;
    result.cpuPercent = 100.0 * cpu / measured;
    return result;
}
} // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::max(0.2, std::atof(argv[1])) : 2.0;
    wxInitializer toolkit;
    if (!toolkit.IsOk())
    {
        std::fprintf(stderr, "toolkit could not start\n");
        return 2;
    }

    const SCase cases[] = {
        {"scalar", 1, false, 10000.0},
        {"scalar", 4, false, 10000.0},
        {"trace 8192", 1, true, 100.0},
        {"trace 8192", 4, true, 100.0},
    };
    std::printf("%-11s %7s %10s %12s %8s %9s %9s %13s %8s\n", "case", "sensors", "target/s", "delivered/s",
                "lost", "p50 ms", "p99 ms", "cpu us/result", "cpu %");
    // The worst figures over all cases: each target must hold in every case.
    SResult worst;
    for (const SCase& c : cases)
    {
        const SResult r = RunCase(c, seconds);
        std::printf("%-11s %7d %10.0f %12.0f %8llu %9.3f %9.3f %13.2f %8.1f\n", c.name, c.sensors,
                    c.ratePerSensor * c.sensors, r.resultsPerSecond, static_cast<unsigned long long>(r.lost),
                    r.p50Ms, r.p99Ms, r.cpuUsPerResult, r.cpuPercent);
        std::fflush(stdout);
        worst.lost = std::max(worst.lost, r.lost);
        worst.p99Ms = std::max(worst.p99Ms, r.p99Ms);
        worst.cpuPercent = std::max(worst.cpuPercent, r.cpuPercent);
    }
    cxThread::WaitUntilAllThreadsEnded(std::chrono::seconds(10));
    std::printf("worst: lost %llu, p99 %.3f ms, cpu %.1f%% of one core\n",
                static_cast<unsigned long long>(worst.lost), worst.p99Ms, worst.cpuPercent);
    return 0;
}
