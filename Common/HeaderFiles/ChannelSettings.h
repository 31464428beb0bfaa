// A channel's sensor set-up as the user sees and edits it. Every channel node
// holds one; dialogs change it through the channel manager by parameter id
// (ChannelSettingIds.h), the command builders read it, task files save and
// restore it under element and key names equal to the field names.
//
// The records are plain values with member-wise copy. Sharing between
// threads: the GUI thread edits the settings while the device-merge and
// acquisition threads read them to build commands and write back what the
// sensors report (channel name, S-parameter data set, trigger level,
// averaging count). Numbers and flags are therefore shared values and the
// channel name has its own lock. The file paths and the loaded file data
// belong to the GUI thread.
#pragma once

#include "ChannelNameText.h"
#include "CorrectionFiles.h"
#include "SharedValue.h"
#include "StatisticsSettings.h"
#include "TriggerParams.h"

#include <wx/string.h>

#include <memory>

// Source reflection (gamma) correction.
class CGammaCorrection
{
public:
    // Magnitude and phase in force when the correction is off or has no data.
    static constexpr double MagnitudeWithoutCorrection = 0.01;
    static constexpr double PhaseWithoutCorrection = 0.0;

    // Computes the current magnitude and phase for the frequency (Hz): the
    // local pair when it applies at all frequencies, else the pair the
    // loaded file gives, else the values without correction (also when the
    // correction is off). The out-arguments, when given, receive them.
    void GetValueAt(double frequency, double* magnitude = nullptr, double* phase = nullptr);
    void GetCurrent(double* magnitude, double* phase) const;
    void SetCurrent(double magnitude, double phase);

    // Loads GammaCorrFilePath through the correction file manager. An empty
    // or missing path drops the file data. Otherwise the manager's answer,
    // null or not, becomes the file data; without a manager the data is
    // kept. True when this call loaded the file.
    bool LoadFile();

    CSharedValue<bool> GammaCorrAllFreqs{true};
    CSharedValue<bool> GammaCorrectionDisplayRI{false};
    CSharedValue<bool> GammaCorrectionEnabled{true};
    CSharedValue<double> GammaCorrMagnitudeLocal{0.0};
    CSharedValue<double> GammaCorrPhaseLocal{0.0}; // degrees
    CSharedValue<double> GammaCorrMagnitudeCurrent{0.0};
    CSharedValue<double> GammaCorrPhaseCurrent{0.0};
    wxString GammaCorrFilePath;
    std::shared_ptr<const ICorrectionFileData> GammaCorrFileData;
};

// Offset correction.
class CAttenuationCorrection
{
public:
    // Offsets closer to 0 than this count as no offset.
    static constexpr double NonZeroLimit = 1e-15;

    // Computes the offset in force for the frequency (Hz): GlobalAtt when it
    // applies at all frequencies, else what the loaded file gives, else 0;
    // stores it as SensorAtt (with its non-zero flag) and returns it.
    double GetValueAt(double frequency);
    // Stores the offset in force; returns whether it counts as non-zero.
    bool SetValue(double value);
    double GetValue() const { return SensorAtt; }

    // Loads LocalAttFilePath through the correction file manager. An empty
    // or missing path drops the file data. A file the manager cannot load
    // keeps the previous data but is reported: the result is true only when
    // this call loaded the file.
    bool LoadFile();

    CSharedValue<double> GlobalAtt{0.0}; // dB
    CSharedValue<bool> SensorAttNonZero{false};
    CSharedValue<bool> AttenuationAllFreqs{true};
    wxString LocalAttFilePath;
    CSharedValue<double> SensorAtt{0.0}; // dB, sent to the sensor
    std::shared_ptr<const ICorrectionFileData> AttFileData;
};

class CRangeSettings
{
public:
    CRangeSettings() { Init(); }
    void Init();

    CSharedValue<bool> RangingAutoManual; // automatic ranging
    CSharedValue<double> RangeAutocross;  // crossover level, dB
    CSharedValue<int> RangeManual;        // fixed range path
};

class CSParameterSettings
{
public:
    CSParameterSettings() { Clear(); }
    void Clear();

    // Selected S-parameter data set (1-based into the node's list; 0 none).
    CSharedValue<int> SParamCorr;
    CSharedValue<bool> ApplySparam;
};

// The channel's frequency, and the common frequency all channels use while
// the common-frequency switch is on.
class CFrequencySettings
{
public:
    CFrequencySettings() { Clear(); }
    void Clear();

    // The common frequency while FrequencyIsGlobal is set, else the
    // channel's own. Every frequency-dependent correction uses this.
    double GetFrequency() const { return FrequencyIsGlobal ? FrequencyGlobal.Get() : FrequencyLocal.Get(); }

    CSharedValue<double> FrequencyLocal; // Hz

    // Process-wide, shared by all channels; written on the GUI thread.
    static CSharedValue<bool> FrequencyIsGlobal;
    static CSharedValue<double> FrequencyGlobal; // Hz
};

class CRfPathSettings : public CFrequencySettings
{
public:
    // Asks the correction file manager to unload the file of the path;
    // false for an empty path, else true.
    bool UnloadFile(const wxString& path);

    // The state of a correction file the channel uses (offset, or gamma
    // while that correction is on): none used, in use, missing or not
    // loaded (its correction is off), or in use with the frequency outside
    // its range (the nearest row's value holds).
    enum EFileState
    {
        FILE_NOT_USED,
        FILE_IN_USE,
        FILE_MISSING,
        FILE_NOT_LOADED,
        FILE_FREQUENCY_OUTSIDE
    };
    EFileState OffsetFileState() const;
    EFileState GammaFileState() const;
    // Tell the correction file manager, under the channel's name, of each
    // used file that is missing (a path is named but no file found), or
    // whose range the frequency leaves.
    void ReportMissingFiles(const wxString& channel) const;
    void ReportFrequencyOutsideFiles(const wxString& channel) const;

    CGammaCorrection GammaCorrection;
    CAttenuationCorrection Attenuation;
    CRangeSettings Range;
    CSParameterSettings SParameter;
    // Video-bandwidth setting 1..4, 0 none (numbering: VideoBandwidth.h).
    CSharedValue<int> VideoBandwidth{1};
};

// Timing of the continuous average; the numeric and time-slot windows keep
// records of the same type for their channel starts.
class CMeasTimingSettings
{
public:
    CMeasTimingSettings() { Init(); }
    // Sets every field but MeasTypeChoice to its initial value.
    void Init();

    CSharedValue<double> SamplingWindowLen; // aperture, s
    CSharedValue<bool> SamplingFreq;        // false: first, true: second sampling frequency
    CSharedValue<bool> Smoothing;
    CSharedValue<bool> DutyCycleEnable;
    CSharedValue<double> DutyCycleVal;
    // 0, 1 or 2; kept by Init.
    CSharedValue<int> MeasTypeChoice{0};
    CSharedValue<int> MeasType;   // 0..2
    CSharedValue<int> AverageRes; // 1..4
    CSharedValue<bool> AutoAverage;
    CSharedValue<int> AverageCount;
    CSharedValue<int> AverageCountUser;
    // Time slot (1-based) that automatic averaging of a time-slot
    // measurement follows.
    CSharedValue<int> AutoAverageSlot;
};

class CAveragingFilterSettings
{
public:
    CAveragingFilterSettings() { Init(); }
    void Init();

    CSharedValue<bool> NormalOrFixed;       // true: fixed noise content
    CSharedValue<double> MaxTime;           // s
    CSharedValue<double> FixedNoiseContent; // dB
};

class CBurstAverageSettings
{
public:
    CBurstAverageSettings() { Init(); }
    void Init();

    CSharedValue<double> TriggerDropout;   // drop-out tolerance of burst detection, s
    CSharedValue<double> ExcludeFromStart; // s
    CSharedValue<double> ExcludeFromEnd;   // s
};

class CChannelSettings
{
public:
    double GetFrequency() const { return RfPath.GetFrequency(); }

    // The channel's unique name; empty until a device merge or a task file
    // names the channel.
    CChannelNameText ChannelName;
    CRfPathSettings RfPath;
    CTriggerParams Trigger;
    CMeasTimingSettings ContinuousAverage;
    CAveragingFilterSettings AveragingFilter;
    CBurstAverageSettings BurstAverage;
    CStatistics Statistics;
    CSharedValue<bool> EquivalentSamplingMode{true};
};
