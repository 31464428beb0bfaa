// The signal templates of "SignalTemplates.xml": named sets of settings for
// one kind of signal (sensor timing, burst averaging, time slots, gates,
// statistics aperture, trigger, and the scales and averaging of the
// measurement windows).
//
// The file is read by position only: the first element of the document is
// the root, each of its child elements is one template named by its
// element name, and a template holds ten blocks in a fixed order whose
// values are the texts of their child elements (element names are never
// compared). A value that is missing, empty or not a number takes its
// default, and so do values outside what the program's dialogs admit (the
// file is edited by hand): slot counts 1..16, nominal widths up to
// 999.999 s, slot, gate and fence times not negative, counts and sample
// totals at least 1, trigger sources 0, 1, 2 or 5, trace spans above 0 and
// diagram ranges whose end lies above their start.
//
// Plain values; no window, no channel. Any thread.
#pragma once

#include <wx/string.h>

#include <memory>
#include <string>
#include <vector>

class TiXmlDocument;

// Larger files are refused unread.
constexpr size_t SignalTemplateMaxFileSize = 1024 * 1024;
// The file's place below the program's folder.
extern const wxChar* const SignalTemplateRelativePath; // "/SignalTemplate/SignalTemplates.xml"

struct SSignalTemplateGate
{
    double GateStart = 0.0;
    double GateLength = 0.001;
    double FenceStart = 0.0;
    double FenceLength = 0.0;
};

struct SSignalTemplate
{
    static constexpr int GateCount = 4;

    wxString Name;

    // Block 1, sensor timing of every channel. Without an aperture each
    // channel takes its sensor's default.
    bool HasAperture = false;
    double Aperture = 0.0;
    bool SecondSamplingFrequency = false;
    bool Smoothing = false;

    // Block 2, burst averaging of every channel.
    double BurstExcludeStart = 0.0;
    double BurstExcludeEnd = 0.0;
    double BurstDropout = 0.0;

    // Block 3, the global time slots.
    int NumOfTimeslots = 1;
    double NominalWidth = 0.001;
    double ExcludeFromStart = 0.0;
    double ExcludeFromEnd = 0.0;
    bool FenceActive = false;
    double FenceStart = 0.0;
    double FenceLength = 0.0;

    // Blocks 4 to 7, the global gates 1 to 4.
    SSignalTemplateGate Gates[GateCount];

    // Block 8, the statistics aperture of every channel. Without one each
    // channel takes its sensor's default (0.001 s when not connected).
    bool HasStatisticsAperture = false;
    double StatisticsAperture = 0.0;

    // Block 9, the trigger of every channel.
    int TriggerSource = 0;
    bool TriggerSlopePositive = true;
    double TriggerDelay = 0.0;
    double TriggerHoldoff = 0.0;
    double TriggerHysteresis = 0.0;
    double TriggerDropout = 0.0;
    double TriggerLevel = 0.001;
    // true: the level is set by hand.
    bool TriggerMode = true;
    bool TriggerLocked = false;

    // Block 10, the measurement windows.
    // Numeric windows.
    bool NumericAveraging = true;
    int NumericAveragingCount = 2;
    bool DutyCycleCorrection = false;
    double DutyCycle = 100.0;
    // Time-slot windows.
    bool TimeslotAveraging = true;
    int TimeslotAveragingCount = 2;
    int AvgRefTS = 1;
    // Trace windows.
    double TraceTimeOffset = 0.0;
    double TraceTimeSpan = 0.001;
    int TraceAveragingCount = 2;
    // Statistics windows.
    double TotalSamples = 1000000.0;
    // Index 0..4 of "CCDF(Log)", "CCDF(Lin)", "CDF(Log)", "CDF(Lin)",
    // "PDF(Lin)".
    int DistributionFunction = 0;
    double XValueA = 0.000001;
    double XValueB = 0.001;
    double YValueA = 0.0;
    double YValueB = 100.0;
};

class CSignalTemplateFile
{
public:
    CSignalTemplateFile();
    ~CSignalTemplateFile();
    CSignalTemplateFile(const CSignalTemplateFile&) = delete;
    CSignalTemplateFile& operator=(const CSignalTemplateFile&) = delete;

    // False for a file that is missing, larger than the limit, or not
    // well-formed XML; the templates are then none.
    bool LoadFile(const wxString& path);
    bool LoadText(const std::string& text);

    // The template names in file order.
    std::vector<wxString> GetNames() const;
    // The first template of that name (exact comparison); false when none.
    bool GetTemplate(const wxString& name, SSignalTemplate& values) const;

private:
    std::unique_ptr<TiXmlDocument> m_document;
};
