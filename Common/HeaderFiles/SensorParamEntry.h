// One entry of a sensor's parameter table: what the sensor reports about one
// (group, parameter) pair.
#pragma once

#include <cstdint>

// Value kinds of an entry. Sensors may report other numbers; the field stays
// an int so that such kinds are kept as reported.
enum ESensorParamKind
{
    SENSOR_PARAM_UNSET = 0,
    SENSOR_PARAM_ENUM = 1, // values are choice bits (see CParamDescriptionParser::GetChoiceBit)
    SENSOR_PARAM_REAL_RANGE = 5,
    SENSOR_PARAM_REAL_VALUE = 6,
    SENSOR_PARAM_INT_RANGE = 8,
    SENSOR_PARAM_INT_VALUE = 9
};

struct CSensorParamEntry
{
    int m_kind = SENSOR_PARAM_UNSET;
    double m_default = 0.0;
    double m_currentValue = 0.0;
    double m_minimum = 0.0;
    double m_maximum = 0.0;
    // For enumerations: the bits of the choices the sensor offers.
    uint32_t m_choiceMask = 0;
    bool m_supported = false;
};

// Dimensions shared by the parameter table and the description parser.
enum
{
    SENSOR_PARAM_GROUP_COUNT = 200,
    SENSOR_PARAM_PARAM_COUNT = 50,
    // A group mask has one bit per parameter 1 to 32.
    SENSOR_PARAM_MASK_BITS = 32
};

inline bool IsSensorParamAddress(int group, int param)
{
    return group >= 0 && group < SENSOR_PARAM_GROUP_COUNT && param >= 0 && param < SENSOR_PARAM_PARAM_COUNT;
}
