// Block write and read on a result ring of the size the channels use, with
// the ring kept half full so that blocks keep crossing the end of the storage.
#include "Buffers.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr uint32_t RingCapacity = 307200;

template <typename Value> void WriteThenRead(benchmark::State& state)
{
    const auto blockLength = static_cast<uint32_t>(state.range(0));
    CBuffers ring(RingCapacity, "benchmark");
    std::vector<Value> block(blockLength, Value(1.5));
    std::vector<double> destination(blockLength);
    std::vector<double> fill(RingCapacity / 2 + 1234, 0.25);
    ring.WriteWithLimit(fill.data(), static_cast<uint32_t>(fill.size()));

    for (auto _ : state)
    {
        bool written;
        if constexpr (sizeof(Value) == sizeof(double))
            written = ring.WriteWithLimit(block.data(), blockLength);
        else
            written = ring.WriteFromSource(block.data(), blockLength);
        const bool read = ring.Read(destination.data(), blockLength);
        benchmark::DoNotOptimize(written);
        benchmark::DoNotOptimize(read);
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * blockLength);
    state.SetBytesProcessed(state.iterations() * blockLength * sizeof(double) * 2);
}

// Scalar results: one value, or a triple (average, random, peak).
BENCHMARK_TEMPLATE(WriteThenRead, double)->Arg(1)->Arg(3)->Arg(8192);
BENCHMARK_TEMPLATE(WriteThenRead, float)->Arg(1)->Arg(3)->Arg(8192);
} // namespace
