/*
 * Builds the start and alarm sounds in memory as complete WAV files: a 44-byte header, then 8-bit
 * mono samples in which 128 is silence. Both sounds come from MakeToneWav, which fills in the
 * header field by field and shapes each beep with Envelope. No state is kept, so each call returns
 * a new buffer.
 */
#include "ProgramSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
constexpr std::size_t WAV_HEADER_BYTES = 44;
constexpr std::uint32_t SAMPLE_RATE = 22050;

// Copies exactly four characters and no terminator, so a shorter tag has to be padded, as "fmt "
// is.
void PutText(std::vector<unsigned char>& data, std::size_t at, const char* text)
{
    for (std::size_t i = 0; i < 4; ++i)
        data[at + i] = static_cast<unsigned char>(text[i]);
}

// Lowest byte first: 22050 (0x5622) in 4 bytes becomes 22 56 00 00.
void PutLittleEndian(std::vector<unsigned char>& data, std::size_t at, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        data[at + i] = static_cast<unsigned char>((value >> (8 * i)) & 0xFF);
}

// Loudness 0..1 of sample n of a tone of count samples, rising and falling
// over rampSamples.
double Envelope(std::size_t n, std::size_t count, std::size_t rampSamples)
{
    // Needs n < count, or left wraps around, and rampSamples of at least 1 as the divisor. The
    // first and last samples get 0, so a beep does not click.
    const double rise = static_cast<double>(std::min(n, rampSamples)) / static_cast<double>(rampSamples);
    const std::size_t left = count - 1 - n;
    const double fall = static_cast<double>(std::min(left, rampSamples)) / static_cast<double>(rampSamples);
    return std::min(rise, fall);
}
} // namespace

std::vector<unsigned char> MakeToneWav(std::size_t totalBytes, double frequency,
                                       std::size_t beepPeriodSamples)
{
    // A size below the header's would make sampleCount wrap around.
    totalBytes = std::max(totalBytes, WAV_HEADER_BYTES);
    std::vector<unsigned char> data(totalBytes, 128);
    const auto sampleCount = static_cast<std::uint32_t>(totalBytes - WAV_HEADER_BYTES);

    PutText(data, 0, "RIFF");
    PutLittleEndian(data, 4, static_cast<std::uint32_t>(totalBytes - 8), 4);
    PutText(data, 8, "WAVE");
    PutText(data, 12, "fmt ");
    PutLittleEndian(data, 16, 16, 4);          // size of the format chunk
    PutLittleEndian(data, 20, 1, 2);           // PCM
    PutLittleEndian(data, 22, 1, 2);           // mono
    PutLittleEndian(data, 24, SAMPLE_RATE, 4); // samples per second
    PutLittleEndian(data, 28, SAMPLE_RATE, 4); // bytes per second
    PutLittleEndian(data, 32, 1, 2);           // block alignment
    PutLittleEndian(data, 34, 8, 2);           // bits per sample
    PutText(data, 36, "data");
    PutLittleEndian(data, 40, sampleCount, 4);

    const double pi = std::acos(-1.0);
    // Period 0 means one tone over the whole length; otherwise the first half of each period
    // sounds and the rest is silent.
    const std::size_t period = beepPeriodSamples == 0 ? sampleCount : beepPeriodSamples;
    const std::size_t beepLength = beepPeriodSamples == 0 ? sampleCount : beepPeriodSamples / 2;
    // For the alarm: period 11025, beep 5512, ramp min(689, 400) = 400 samples, about 18 ms.
    const std::size_t ramp = std::max<std::size_t>(1, std::min<std::size_t>(beepLength / 8, 400));
    for (std::size_t n = 0; n < sampleCount; ++n)
    {
        const std::size_t inPeriod = n % period;
        double level = 0.0;
        if (inPeriod < beepLength)
            level = Envelope(inPeriod, beepLength, ramp);
        // The factor 0.6 keeps samples between about 52 and 204, well inside a byte.
        const double value =
            0.6 * level * std::sin(2.0 * pi * frequency * static_cast<double>(n) / SAMPLE_RATE);
        data[WAV_HEADER_BYTES + n] = static_cast<unsigned char>(std::lround(128.0 + 127.0 * value));
    }
    return data;
}

std::vector<unsigned char> MakeStartSoundWav()
{
    return MakeToneWav(START_SOUND_BYTES, 880.0, 0);
}

// A beep of a quarter second every half second, about 11.7 s before it
// repeats.
std::vector<unsigned char> MakeAlarmSoundWav()
{
    return MakeToneWav(ALARM_SOUND_BYTES, 1760.0, SAMPLE_RATE / 2);
}
