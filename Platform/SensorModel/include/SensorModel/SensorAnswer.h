// What a simulated sensor hands back: answers to queries and measurement
// results. The kinds carry the numbers the USB driver uses for its result
// types, so the driver simulator passes them through unchanged; a text
// transport formats them instead.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace HvSim
{
enum class AnswerKind
{
    Binary = 0,
    Choice = 1,       // integers: default choice bit, choice mask
    Bitfield = 2,     // integers: three words
    GroupMask = 3,    // integers: mask of the group's supported parameters
    FloatArray = 4,   // first array
    RealRange = 5,    // reals: default, maximum, minimum
    RealValue = 6,    // reals: value
    FloatTriple = 7,  // reals: average, random sample, peak (or min, max)
    IntegerRange = 8, // integers: default, maximum, minimum
    IntegerValue = 9, // integers: value
    Text = 10,
    AuxArrays = 11 // first, second and third array of equal length
};

struct SensorAnswer
{
    AnswerKind kind = AnswerKind::Text;
    int group = 0;
    int param = 0;
    double reals[3] = {0.0, 0.0, 0.0};
    std::int64_t integers[3] = {0, 0, 0};
    std::string text;
    std::vector<float> first;
    std::vector<float> second;
    std::vector<float> third;
};

// One entry of the sensor's error queue.
struct SensorError
{
    int number = 0;              // SCPI error number, negative for standard errors
    std::uint32_t driverCode = 0; // code the USB driver reports for it
    std::string text;
};
} // namespace HvSim
