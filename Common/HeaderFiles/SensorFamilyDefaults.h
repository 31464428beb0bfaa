// Built-in parameter tables of the four sensor families. A sensor that does
// not describe its own parameters gets the table of its family, recognised by
// the ending of its type text; its own limit answers overwrite them later.
#pragma once

#include <cstdint>

class CSensorParamTable;

enum ESensorFamily
{
    SENSOR_FAMILY_NONE,
    SENSOR_FAMILY_P,
    SENSOR_FAMILY_C,
    SENSOR_FAMILY_H,
    SENSOR_FAMILY_HD
};

// One row of a family table. The letter decides which fields count:
//   'E': i1 default choice bit, i2 choice mask;
//   'L': i1, i2, i3 integer default, maximum, minimum;
//   'F': r1, r2, r3 real default, maximum, minimum; a row whose reals are all
//        0 while its integers are not carries an integer range in i1..i3.
// A list ends with a row whose group or parameter is 0 or less.
struct SDefaultParamRow
{
    int32_t group;
    int32_t param;
    int32_t letter;
    int32_t i1, i2, i3;
    float r1, r2, r3;
};

struct SSensorFamilyDefaults
{
    const uint32_t* groupMasks; // indexed by group, word 0 unused
    int groupMaskCount;         // groups below this count are applied
    const SDefaultParamRow* rows;
};

// The tables of a family; null for SENSOR_FAMILY_NONE.
const SSensorFamilyDefaults* GetSensorFamilyDefaults(ESensorFamily family);

// The family whose type ending the text has (compared case-sensitively):
// "P"/"PN", "C"/"CN", "H"/"HN", "HBD"/"HBDN"/"HD"/"HDN".
ESensorFamily FindSensorFamily(const char* sensorType);

// Applies the group masks of the family (rewriting every supported flag of
// groups 1..199) and then its rows. A type of no known family leaves the
// table untouched. Returns the family loaded. The channel node calls this only
// while its sensor is open (non-zero handle).
ESensorFamily LoadFamilyDefaultParamRanges(CSensorParamTable& table, const char* sensorType);
