// Puts the process-wide common frequency and its switch back when the test
// that changed them ends.
#pragma once

#include "ChannelSettings.h"

namespace HvTest
{
class CGlobalFrequencyGuard
{
public:
    CGlobalFrequencyGuard()
        : m_frequency(CFrequencySettings::FrequencyGlobal), m_isGlobal(CFrequencySettings::FrequencyIsGlobal)
    {
    }
    ~CGlobalFrequencyGuard()
    {
        CFrequencySettings::FrequencyGlobal = m_frequency;
        CFrequencySettings::FrequencyIsGlobal = m_isGlobal;
    }

private:
    double m_frequency;
    bool m_isGlobal;
};
} // namespace HvTest
