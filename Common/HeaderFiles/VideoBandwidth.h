// The four video bandwidths of the sensors and the three ways the program
// numbers them. Every conversion between the numberings lives here:
//
//   record index  0..3   VideoBandwidthScaleRecord: display name and sample
//                        period, used by the trace and statistics displays;
//   setting       1..4   what a channel's settings, the task file, parameter
//                        id 8092 and the sensor command use (0 = none);
//   choice bit    1,2,4,8 how the sensor's parameter description and the
//                        parameter table encode the choice (256 = "OFF").
//
//   setting  record  choice bit  display name  sensor text  sample period
//      1       0         1        "FULL"        "FULL"        1.25e-8 s
//      2       1         2        "5 MHz"       "5 MHz"       2.5e-8 s
//      3       2         4        "1.5 MHz"     "1.5 MHz"     1e-7 s
//      4       3         8        "300 KHz"     "300 kHz"     4e-7 s
#pragma once

#include <wx/string.h>

struct CVideoBandwidthScale
{
    wxString name;    // display name
    double timeValue; // sample period in seconds
};

constexpr int VideoBandwidthCount = 4;
constexpr int VideoBandwidthSettingNone = 0;
constexpr int VideoBandwidthSettingFull = 1;

// Choice bit of the sensor's "OFF" text for the video bandwidth.
constexpr unsigned VideoBandwidthChoiceBitOff = 256;

// The record of an index 0..3; any other index gives the "FULL" record.
const CVideoBandwidthScale& VideoBandwidthScaleRecord(int index);

// The record of a channel setting 1..4; any other setting gives the "FULL"
// record. Code that holds a setting must use this, not the index form.
const CVideoBandwidthScale& VideoBandwidthScaleRecordForSetting(int setting);

// Setting of a choice bit: 2 gives 2, 4 gives 3, 8 gives 4, anything else 1.
int VideoBandwidthSettingFromChoiceBit(unsigned choiceBit);

// Choice bit of a setting 1..4; 0 for any other setting.
unsigned VideoBandwidthChoiceBitFromSetting(int setting);

// The sensor's own text of a setting 1..4 (without quotes), as it appears in
// its parameter description and in the video-bandwidth command; null for
// any other setting.
const char* VideoBandwidthSensorText(int setting);

// Choice bit of one of the sensor's texts (exact, case-sensitive, without
// quotes), "OFF" included; 0 for any other text.
unsigned VideoBandwidthChoiceBitFromSensorText(const char* text);
