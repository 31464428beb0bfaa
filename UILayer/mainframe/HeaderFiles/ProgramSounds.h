// The program's two sounds, generated in memory as WAV data (8-bit mono PCM,
// 22050 samples per second): a short start chime and the limit alarm's loop.
// Played with the toolkit's sound; silent where the machine has no sound
// device.
#pragma once

#include <cstddef>
#include <vector>

constexpr std::size_t START_SOUND_BYTES = 19612;
constexpr std::size_t ALARM_SOUND_BYTES = 258092;

// A complete WAV file of exactly totalBytes bytes (at least the 44-byte
// header): a sine tone of the frequency, its loudness following the
// envelope of a beep every beepPeriodSamples samples (0: one steady tone
// with a short fade in and out).
std::vector<unsigned char> MakeToneWav(std::size_t totalBytes, double frequency,
                                       std::size_t beepPeriodSamples);

std::vector<unsigned char> MakeStartSoundWav();
std::vector<unsigned char> MakeAlarmSoundWav();
