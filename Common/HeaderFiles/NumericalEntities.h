// Configuration entities of the numerical windows (continuous average, burst
// average, gated) and of the time-slot window, as far as the channel model
// copies and fills them. Field names are the task-file keys; the limit
// arithmetic and the window's own handling of the records belong to the
// numerical windows.
#pragma once

#include "ConfigEntities.h"

#include <wx/colour.h>

constexpr int CustomColourCount = 16;

// Limits of one measurement or math result: absolute limits in W, relative
// ones as linear ratios.
//
// A limit is entered in any unit of its pair (absolute: "dBm", "dBuV", "W";
// relative: "dB", "%", "Δ%", "1") and kept in the stored form; the unit
// of the value being checked decides which pair applies. A unit outside both
// pairs stores no limit and never fails one.
class CUILimitEntity
{
public:
    enum ELimitState
    {
        LIMIT_UPPER_FAILED = 1,
        LIMIT_LOWER_FAILED = 2,
        LIMIT_BEEP = 8
    };

    // State 0, both limits off, no beep; the limits of the fields below.
    void Reset() { *this = CUILimitEntity(); }

    static bool IsAbsoluteUnit(const wxString& unit);
    static bool IsRelativeUnit(const wxString& unit);
    // The stored form of x entered in the unit: W for "dBm", "dBuV" and "W",
    // a linear ratio for "dB", "%" and "Δ%" (x / 100 + 1); x itself for
    // "1" and any other unit.
    static double ToInternalValue(double x, const wxString& unit);

    void SetUpperLimit(double value, const wxString& unit);
    void SetLowerLimit(double value, const wxString& unit);
    void SetUpperLimitOn(bool on) { LimitUpperCheck = on; }
    void SetLowerLimitOn(bool on) { LimitLowerCheck = on; }
    void SetWarningBeep(bool on) { LimitAudible = on; }
    bool GetWarningBeep() const { return LimitAudible; }
    // The stored limits (null outputs skipped); the answer is the on switch.
    bool GetUpperLimits(double* absolute, double* relative) const;
    bool GetLowerLimits(double* absolute, double* relative) const;
    // The limit of the unit's pair converted into the unit and formatted at
    // resolution 0.001; "0" formatted for a unit outside both pairs.
    wxString GetUpperLimitText(const wxString& unit) const;
    wxString GetLowerLimitText(const wxString& unit) const;
    // Checks a value given in the unit against the limits that are on
    // (strictly: a value equal to a limit passes) and stores and returns the
    // state (ELimitState bits; the beep bit only with a failed limit).
    int CheckLimits(double value, const wxString& unit);

    // Bit 1 upper limit failed, 2 lower limit failed, 8 audible warning.
    int LimitState = 0;
    double LimitUpperAbs = 0.01;
    double LimitLowerAbs = 1e-5;
    double LimitUpperRel = 1.2;
    double LimitLowerRel = 0.8;
    bool LimitUpperCheck = false;
    bool LimitLowerCheck = false;
    bool LimitAudible = false;
};

class CUIContinuousNumericalEntitySet;

class CUIContinuousNumericalMeasDlgEntity : public CUIBaseConfigDlgEntity
{
public:
    CUIContinuousNumericalMeasDlgEntity() { Reset(); }
    // Base part and every own field to the defaults.
    void Reset();

    // Number of the set's four measurement entities whose view flag is set.
    static int CountActiveFeeds(const CUIContinuousNumericalEntitySet& set);
    // The reference of a relative display in W, from the reference of the
    // absolute unit (index 0 W, 2 dBm, 3 dBuV); 0 for any other unit.
    double ReferenceInWatt() const;

    bool RelativeChecked = false;
    // Measurand as index: 0 "Average", 1 "Random", 2 "Peak".
    int MeasurandType = 0;
    // Not persisted; handed to the window's timing settings at a channel start.
    int ChannelStartSetting = 2;
    bool AveragingEnabled = false;
    int AveragingCount = 4;
    int AveragingCountUser = 4;
    wxString AbsUnit;
    int AbsUnitIndex = 2;
    wxString RelUnit;
    int RelUnitIndex = 1;
    double AbsChRef = 0.001;
    double AbsDBMChRef = 0.0;
    double AbsDBUVChRef = 106.99;
    int Resolution = 3; // 1..4
    wxString FirstAux;
    wxString SecondAux;
    wxString ThirdAux;
    // The aux names as a task file spelled them ("" where it had none): a
    // name the reading normalises ("None", "Standard Deviation", a math
    // result's "Freq") is written back so while the aux means the same, so
    // that an unchanged set-up saves what it read.
    wxString AuxNamesRead[3];
    bool DutyCycleEnabled = false;
    double DutyCycle = 0.0;
    wxColour Color;
    wxColour CustomColours[CustomColourCount];
    bool IsAnalogMeter = false;
    CUILimitEntity Limits;
};

class CUIContinuousNumericalMathDlgEntity : public CUIBaseMathDlgEntity
{
public:
    CUIContinuousNumericalMathDlgEntity() { Reset(); }
    // Own fields to the defaults; view, feeds, operation and enabled stay.
    void Reset();

    // Number of the set's four math entities whose view flag is set.
    static int CountActiveFeeds(const CUIContinuousNumericalEntitySet& set);

    bool RelativeChecked = false;
    wxString AppliedUnit;
    wxString AbsMathUnit;
    int AbsUnitIndex = 1;
    wxString RelMathUnit;
    int RelUnitIndex = 1;
    double AbsMathDBMChRef = 0.0;
    double AbsMathChRef = 0.001;
    double AbsMathDBUVChRef = 106.99;
    double dBMathChRef = 0.0;
    double DELPERMathChRef = 1.0;
    double NOUNITMathChRef = 1.0;
    int MathResolution = 3; // 1..4
    wxString FirstAux;
    wxString SecondAux;
    wxString ThirdAux;
    // The aux names as a task file spelled them ("" where it had none): a
    // name the reading normalises ("None", "Standard Deviation", a math
    // result's "Freq") is written back so while the aux means the same, so
    // that an unchanged set-up saves what it read.
    wxString AuxNamesRead[3];
    wxColour Color;
    wxColour CustomColours[CustomColourCount];
    bool IsAnalogMeter = false;
    CUILimitEntity Limits;
};

constexpr int NumericFeedCount = 4;

// The four measurements and four math results of a numerical window, built
// and destroyed as a unit; index 0..3 is measurement or math result 1..4.
class CUIContinuousNumericalEntitySet
{
public:
    // Measurement and math entities whose view flag is set (0..8).
    int CountActiveEntries() const;

    CUIContinuousNumericalMeasDlgEntity MeasEntities[NumericFeedCount];
    CUIContinuousNumericalMathDlgEntity MathEntities[NumericFeedCount];
};

// Display settings of a numerical window.
class CUIContinuousNumericalDisplayDlgEntity
{
public:
    CUIContinuousNumericalDisplayDlgEntity();
    CUIContinuousNumericalDisplayDlgEntity(const CUIContinuousNumericalDisplayDlgEntity&) = default;
    CUIContinuousNumericalDisplayDlgEntity& operator=(const CUIContinuousNumericalDisplayDlgEntity&) = default;
    virtual ~CUIContinuousNumericalDisplayDlgEntity() = default;

    // Replaced by the scheme's ZORCOL_NUMDISP when the window's set reloads
    // its colours.
    wxColour BkgndColor;
    wxColour CustomColours[CustomColourCount];
    // Carried and stored; the display dialog does not edit them.
    int FontStyle = 0;
    int FontSize = 1;
    wxString WindowName;
};

// Measurement record of the time-slot window: the numerical record plus the
// displayed slot list, the auto-averaging and reference slots and the bar
// colours. A plain value: the window and its dialog keep the values in range.
class CUITimeslotMeasConfigEntity : public CUIContinuousNumericalMeasDlgEntity
{
public:
    CUITimeslotMeasConfigEntity() { SetDefaults(); }
    // The base's channel and measurand reset, then the own fields to their
    // defaults (colours from the active colour scheme).
    void SetDefaults();
    // For a record taken over from elsewhere (task file, another window, a
    // channel's store): AvgRefTS and RelRefTS into 1..slotCount, a
    // Resolution outside 1..4 to 3.
    void ClampToSlotCount(int slotCount);

    wxString ActiveTS;
    // Slot (1-based) automatic averaging follows.
    int AvgRefTS = 1;
    // Slot (1-based) whose value the reset button takes as the reference.
    int RelRefTS = 1;
    // Average bars; stored under the key "Color" (the base has its own).
    wxColour AvColor;
    wxColour PkColor;
    wxColour AvCustomColours[CustomColourCount];
    wxColour PkCustomColours[CustomColourCount];
};

// Unit codes shared by the time-slot records and their conversions:
// 0 W, 1 dB, 2 dBm, 3 dBuV, 4 linear ratio, 5 percent deviation.
// "W" 0, "dBm" 2, "dBuV" 3, any other text 0.
int AbsUnitToIndex(const wxString& unit);
// "dB" 1, "1" 4, "%" and "Δ%" 5, any other text 1.
int RelUnitToIndex(const wxString& unit);

// What the numerical window keeps while it applies a new configuration.
class CNumericApplyRecord
{
public:
    bool Pending = false;
    double Values[NumericFeedCount][2] = {};
    int Count = 0;
    wxString Texts[NumericFeedCount];
};
