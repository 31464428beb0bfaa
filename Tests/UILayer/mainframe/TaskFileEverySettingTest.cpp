// Every setting comes back as the user made it: the real main window with
// the simulated sensors "A" (100001) and "B" (100002) and the program's own
// windows. For each window kind and each settings dialog that writes to a
// task file, a task is saved, each of the keys it writes there is set to a
// value other than the one it had (as the window or dialog would write it),
// and the file is opened. Then a save writes it byte for byte as read; so
// does one while B is unplugged, one of the file opened while B is away,
// one after B is plugged back in, and one after B went away and came back
// while the task was open.
#include "AbsentSensorsFixture.h"

#include "../TaskFileKeyEdits.h"

#include "ColourScheme.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

using namespace HvTest;

namespace
{
struct SSettingsRow
{
    const char* Name;
    // Measure menu commands of the windows of the task.
    std::vector<int> Windows;
    // The keys and the values they are set to.
    std::vector<STaskFileKey> Keys;
};

void PrintTo(const SSettingsRow& row, std::ostream* out)
{
    *out << row.Name;
}

// Keys of the window block of the task's first window, of a channel's
// set-up ("Channel1" is B's) and of the global settings.
std::string Window(const char* key)
{
    return std::string("MeasurementWindowNode/MeasWindow1/") + key;
}
std::string Channel(int channel, const char* key)
{
    return "ChannelAssignmentNode/Channel" + std::to_string(channel) + "/ChannelConfig/" + key;
}

// The continuous, burst-average and gated windows' measurements: A's on
// Peak in W, B's on Random in dBuV, and the math result M1 = Meas 2 / Meas 1,
// each panel with a range of its own.
std::vector<STaskFileKey> NumericalKeys()
{
    const std::string a = Window("MeasurementPara/MeasContAvg0/");
    const std::string b = Window("MeasurementPara/MeasContAvg1/");
    const std::string m = Window("MathDialogPara/MeasContAvgMath0/");
    return {
        {a + "AveragingCount", "16"},
        {a + "AveragingCountUser", "16"},
        {a + "AveragingEnabled", "0"},
        {a + "Measurand", "Peak"},
        {a + "MeasurandType", "2"},
        {a + "Resolution", "2"},
        {a + "AbsDBMChRef", "3"},
        {a + "AbsDBUVChRef", "110"},
        {a + "AbsChRef", "0.002"},
        {a + "FirstAux", "Min"},
        {a + "SecondAux", "Max"},
        {a + "ThirdAux", "None"},
        {a + "DutyCycleEnabled", "1"},
        {a + "DutyCycle", "0.5"},
        {a + "IsAnalogMeter", "1"},
        {a + "LimitUpperAbs", "0.02"},
        {a + "LimitUpperRel", "1.5"},
        {a + "LimitUpperCheck", "1"},
        {a + "LimitLowerAbs", "2e-05"},
        {a + "LimitLowerRel", "0.5"},
        {a + "LimitLowerCheck", "1"},
        {a + "LimitAudible", "1"},
        {b + "Measurand", "Random"},
        {b + "MeasurandType", "1"},
        {b + "AbsUnit", "dBuV"},
        {b + "AbsUnitIndex", "3"},
        {b + "RelativeChecked", "1"},
        {b + "RelUnit", "%"},
        {b + "RelUnitIndex", "5"},
        {b + "Resolution", "4"},
        {m + "View", "1"},
        {m + "Enabled", "1"},
        {m + "Feed1", "Meas 2"},
        {m + "Feed2", "Meas 1"},
        {m + "MathResolution", "2"},
        {m + "IsAnalogMeter", "1"},
        {m + "dBMathChRef", "1.5"},
        {Window("DisplayConfigPara/FontStyle"), "1"},
        {Window("DisplayConfigPara/FontSize"), "2"},
        {Window("DisplayConfigPara/WindowName"), "Bench"},
        {Window("ShowHideControls"), "1"},
        {Window("LeftRightPara1"), "-50.000000,10.000000"},
        {Window("LeftRightPara2"), "-10.000000,10.000000"},
        {Window("LeftRightPara2@StrUnit"), "%"},
        {Window("LeftRightPara3"), "-30.000000,30.000000"},
        {Window("LeftRightPara3@StrUnit"), "dB"},
    };
}

std::vector<STaskFileKey> With(std::vector<STaskFileKey> keys, const std::vector<STaskFileKey>& more)
{
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

// The time-slot window on B, on Peak.
std::vector<STaskFileKey> TimeSlotKeys()
{
    const std::string t = Window("MeasurementPara/MeasTimeSlot0/");
    return {
        {t + "SelectedChannel", "100002,KYL-18P"},
        {t + "AveragingCount", "8"},
        {t + "AveragingCountUser", "8"},
        {t + "AveragingEnabled", "0"},
        {t + "Measurand", "Peak"},
        {t + "MeasurandType", "2"},
        {t + "Resolution", "2"},
        {t + "AbsDBMChRef", "2"},
        {t + "AvgRefTS", "2"},
        {t + "RelRefTS", "3"},
        {t + "ActiveTS", "2-5"},
        {Window("DisplayConfigPara/GridViewable"), "0"},
        {Window("DisplayConfigPara/MaxPowEnabled"), "1"},
        {Window("DisplayConfigPara/FocusPower"), "-60"},
        {Window("DisplayConfigPara/MaxPower"), "20"},
        {Window("DisplayConfigPara/PowerDiv"), "5"},
        {Window("DisplayConfigPara/TSWinName"), "Slots"},
        {Window("ShowHideControls"), "1"},
        {Window("ShowHideMarkerPanel"), "1"},
        {Window("Marker1"), "3"},
        {Window("Marker2@StrUnit"), "0"},
    };
}

// The statistics window: B's curve without markers, the reference curve,
// gate 2, its own distribution and axes.
std::vector<STaskFileKey> StatisticsKeys()
{
    const std::string b = Window("MeasurementPara/MeasStat1/");
    return {
        {b + "XMarkerEnabled", "0"},
        {b + "YMarkerEnabled", "0"},
        {Window("MeasurementPara/RefCurveEnabled"), "1"},
        {Window("MeasurementPara/GateNumber"), "2"},
        {Window("MeasurementPara/TotalSamples"), "1e+06"},
        {Window("MeasurementPara/DistFunc"), "1"},
        {Window("DisplayConfigPara/CDFLinYAxesMin"), "10"},
        {Window("DisplayConfigPara/CDFLinYAxesValuePerDiv"), "5"},
        {Window("DisplayConfigPara/PDFYAxesMin"), "0.1"},
        {Window("DisplayConfigPara/PDFYAxesValuePerDiv"), "0.2"},
        {Window("DisplayConfigPara/XAxesFocusPt"), "3"},
        {Window("DisplayConfigPara/XAxesPowPerDiv"), "2"},
        {Window("DisplayConfigPara/GridLineStatus"), "0"},
        {Window("DisplayConfigPara/HorResolution"), "100"},
        {Window("DisplayConfigPara/WindowName"), "Stats"},
        {Window("ShowHideControls"), "1"},
        {Window("XMarkerPos"), "10"},
        {Window("YMarkerPos"), "0.5"},
        {Window("YMarkerRtPosChecked"), "0"},
        {Window("MarkerPosition"), "Bottom Left"},
        {Window("ZoomMoveSel"), "1"},
    };
}

// The trace window: B's trace on Peak with Max Hold and a result tick
// cleared, its own axes, gates and zoom.
std::vector<STaskFileKey> TraceKeys()
{
    const std::string b = Window("MeasurementPara/MeasTrace1/");
    return {
        {b + "Measurand", "Peak"},
        {b + "MaxHold", "1"},
        {b + "GatedPeakAvg", "0"},
        {b + "AveragingEnabled", "1"},
        {b + "AveragingCount", "16"},
        {b + "AveragingCountUser", "16"},
        {Window("DisplayConfigPara/XAxisValPerDiv"), "0.0005"},
        {Window("DisplayConfigPara/YAxisValPerDiv"), "5"},
        {Window("DisplayConfigPara/YAxisDBMValPerDiv"), "5"},
        {Window("DisplayConfigPara/ViewGate1"), "1"},
        {Window("DisplayConfigPara/GateActive2"), "1"},
        {Window("DisplayConfigPara/TSlotViewable"), "1"},
        {Window("DisplayConfigPara/GridViewable"), "0"},
        {Window("DisplayConfigPara/TraceWinName"), "Pulses"},
        {Window("WindowPara/NoteBookTab"), "2"},
        {Window("TriggerMode"), "1"},
        {Window("MoveZoomSelection"), "2"},
    };
}

const SSettingsRow SETTINGS_ROWS[] = {
    {"TraceWindow", {ID_MENU_TRACE_WINDOW}, TraceKeys()},
    {"ContinuousWindow", {ID_MENU_CONTINUOUS_WINDOW}, NumericalKeys()},
    {"BurstAverageWindow", {ID_MENU_BURST_AVERAGE_WINDOW}, NumericalKeys()},
    {"GatedWindow", {ID_MENU_GATED_WINDOW}, With(NumericalKeys(), {{Window("GateNumber"), "3"}})},
    {"TimeSlotWindow", {ID_MENU_TIMESLOT_WINDOW}, TimeSlotKeys()},
    {"StatisticsWindow", {ID_MENU_STATISTICS_WINDOW}, StatisticsKeys()},
    {"Frequency",
     {ID_MENU_CONTINUOUS_WINDOW},
     {{"FrequencyGlobal", "2.500000e+09"},
      {"FrequencyIsGlobal", "0"},
      {Channel(0, "RFPathConfig/FrequencyLocal"), "3e+09"},
      {Channel(1, "RFPathConfig/FrequencyLocal"), "4e+09"}}},
    {"ChannelSettings",
     {ID_MENU_CONTINUOUS_WINDOW},
     {{Channel(1, "RFPathConfig/GlobalAtt"), "3"},
      {Channel(1, "RFPathConfig/SensorAtt"), "1.5"},
      {Channel(1, "RFPathConfig/VideoBandwidth"), "2"},
      {Channel(1, "RFPathConfig/ApplySparam"), "1"},
      {Channel(1, "RFPathConfig/GammaCorrectionEnabled"), "1"},
      {Channel(1, "RFPathConfig/GammaCorrectionDisplayRI"), "1"},
      {Channel(1, "RFPathConfig/GammaCorrMagnitudeLocal"), "0.1"},
      {Channel(1, "RFPathConfig/GammaCorrPhaseLocal"), "30"},
      {Channel(1, "RFPathConfig/RangingAutoManual"), "0"},
      {Channel(1, "RFPathConfig/RangeManual"), "1"},
      {Channel(1, "RFPathConfig/RangeAutocross"), "1.5"}}},
    {"CorrectionFiles",
     {ID_MENU_CONTINUOUS_WINDOW},
     {{Channel(1, "RFPathConfig/AttenuationAllFreqs"), "0"},
      {Channel(1, "RFPathConfig/LocalAttFilePath+AttenuationAllFreqs"), "{folder}/offset.txt"},
      {Channel(1, "RFPathConfig/GammaCorrectionEnabled"), "1"},
      {Channel(1, "RFPathConfig/GammaCorrAllFreqs"), "0"},
      {Channel(1, "RFPathConfig/GammaCorrFilePath+GammaCorrPhaseLocal"), "{folder}/gamma.s1p"}}},
    {"Trigger",
     {ID_MENU_TRACE_WINDOW},
     {{Channel(1, "TriggerConfig/TriggerSource"), "1"},
      {Channel(1, "TriggerConfig/TriggerSlope"), "0"},
      {Channel(1, "TriggerConfig/TriggerDelay"), "1e-05"},
      // The trace window shows the delay and level of its traces'
      // sensors.
      {Window("PhysicalTrig2"), "1e-05"},
      {Window("TriggerBar2"), "-20"},
      {Channel(1, "TriggerConfig/TriggerHoldoff"), "2e-05"},
      {Channel(1, "TriggerConfig/TriggerHysteresis"), "1"},
      {Channel(1, "TriggerConfig/TriggerDropout"), "1e-06"},
      {Channel(1, "TriggerConfig/TriggerLevel"), "1e-05"},
      {Channel(1, "TriggerConfig/TriggerMode"), "1"}}},
    {"TriggerMasterAndSync",
     {ID_MENU_TRACE_WINDOW},
     {{Channel(0, "TriggerConfig/TriggerMaster"), "1"},
      {Channel(0, "TriggerConfig/TriggerMasterPort"), "5"},
      {Channel(1, "TriggerConfig/TriggerSync"), "1"},
      {"MasterTrigger", "A"}}},
    {"Averaging",
     {ID_MENU_CONTINUOUS_WINDOW},
     {{Channel(1, "ContinuousAverageConfig/SamplingWindowLen"), "0.05"},
      {Channel(1, "ContinuousAverageConfig/SamplingFreq"), "1"},
      {Channel(1, "ContinuousAverageConfig/Smoothing"), "1"},
      {Channel(1, "ContinuousAverageConfig/AutoAverage"), "0"},
      {Channel(1, "ContinuousAverageConfig/DutyCycleVal"), "0.5"},
      {Channel(1, "ContinuousAverageConfig/DutyCycleEnable"), "1"},
      {Channel(1, "ContinuousAverageConfig/AverageCount"), "64"},
      {Channel(1, "ContinuousAverageConfig/AverageCountUser"), "64"},
      {Channel(1, "ContinuousAverageConfig/AverageRes"), "2"},
      {Channel(1, "AveragingFilterConfig/NormalOrFixed"), "1"},
      {Channel(1, "AveragingFilterConfig/FixedNoiseContent"), "0.05"},
      {Channel(1, "AveragingFilterConfig/MaxTime"), "2"}}},
    {"BurstAveraging",
     {ID_MENU_BURST_AVERAGE_WINDOW},
     {{Channel(1, "BurstAverageConfig/ExcludeFromStart"), "1e-06"},
      {Channel(1, "BurstAverageConfig/ExcludeFromEnd"), "2e-06"},
      {Channel(1, "BurstAverageConfig/TriggerDropout"), "3e-06"}}},
    {"Gates",
     {ID_MENU_GATED_WINDOW},
     {{"Globals/Gate2/GateConfigs/Locked", "1"},
      {"Globals/Gate2/GateConfigs/GateStart", "1e-05"},
      {"Globals/Gate2/GateConfigs/GateLength", "2e-05"},
      {"Globals/Gate2/FenceConfigs/FenceActive", "1"},
      {"Globals/Gate2/FenceConfigs/FenceStart", "1.5e-05"},
      {"Globals/Gate2/FenceConfigs/FenceLength", "2e-06"}}},
    {"TimeSlots",
     {ID_MENU_TIMESLOT_WINDOW},
     {{"Globals/Timeslots/NumOfTimeslots", "4"},
      {"Globals/Timeslots/NominalWidth", "2e-05"},
      {"Globals/Timeslots/ExcludeFromStart", "1e-06"},
      {"Globals/Timeslots/ExcludeFromEnd", "1e-06"},
      {"Globals/Timeslots/FenceActive", "1"},
      {"Globals/Timeslots/FenceStart", "2e-06"},
      {"Globals/Timeslots/FenceLength", "1e-06"},
      {"Globals/Timeslots/Locked", "1"},
      {Window("MeasurementPara/MeasTimeSlot0/ActiveTS"), "1-4"}}},
    {"PulseAndTrace",
     {ID_MENU_TRACE_WINDOW},
     {{"Globals/Pulse/Algorithm", "2"},
      {"Globals/Pulse/Distal", "90"},
      {"Globals/Pulse/Mesial", "50"},
      {"Globals/Pulse/Proximal", "10"},
      {"Globals/Pulse/ThresholdRel", "1"},
      {"Globals/Pulse/EquivalentSamplingMode", "0"},
      {Channel(1, "TraceConfig/EquivalentSamplingMode"), "1"}}},
    {"StatisticsSettings",
     {ID_MENU_STATISTICS_WINDOW},
     {{Channel(1, "StatisticsConfig/SampWinLen"), "0.002"}}},
    {"Colours",
     {ID_MENU_CONTINUOUS_WINDOW},
     {{"Color/ZORCOL_TRC2", "rgb(1, 2, 3)"}, {"Color/CustomColor05", "rgb(4, 5, 6)"}}},
};

// Where two files part: the line's number, the line before it and both
// versions of the line about the first character that differs.
std::string WhereTheyDiffer(const std::string& expected, const std::string& actual)
{
    size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
        ++at;
    const size_t line = at == 0 ? std::string::npos : expected.rfind('\n', at - 1);
    const size_t from = line == std::string::npos ? 0 : line + 1;
    const size_t previous = from < 2 ? std::string::npos : expected.rfind('\n', from - 2);
    const size_t shownFrom = std::max(from, at > 80 ? at - 80 : 0);
    auto part = [&](const std::string& text)
    { return text.substr(shownFrom, std::min<size_t>(200, text.find('\n', at) - shownFrom)); };
    return "line " + std::to_string(std::count(expected.begin(), expected.begin() + from, '\n') + 1) +
           " after: " +
           expected.substr(previous == std::string::npos ? 0 : previous + 1,
                           from - 1 - (previous == std::string::npos ? 0 : previous + 1)) +
           "\nexpected: " + part(expected) + "\nactual:   " + part(actual);
}

class TaskFileEverySettingTest : public CAbsentSensorsTest, public testing::WithParamInterface<SSettingsRow>
{
protected:
    // A file's colours are the program's: the next case starts from the
    // scheme as it was.
    void SetUp() override
    {
        CAbsentSensorsTest::SetUp();
        if (CColourScheme* scheme = CColourScheme::GetScheme())
        {
            for (int id = 0; id < CColourScheme::COLOUR_COUNT; ++id)
                m_colours[id] = scheme->GetColour(id);
            m_customColours = scheme->GetCustomColours();
        }
    }
    void TearDown() override
    {
        CAbsentSensorsTest::TearDown();
        if (CColourScheme* scheme = CColourScheme::GetScheme())
        {
            for (int id = 0; id < CColourScheme::COLOUR_COUNT; ++id)
                scheme->SetColour(id, m_colours[id]);
            scheme->GetCustomColours() = m_customColours;
        }
    }

    // Saves the task of the row's windows, sets the row's keys in the file
    // and writes it as "made.tsk": its path, and the bytes in `made`.
    wxString MakeFile(std::string& made)
    {
        for (int command : GetParam().Windows)
            Command(command);
        const std::string saved = CTaskFileWindows::Bytes(m_files.SaveAs(*m_frame, "saved.tsk"));
        CTaskFileKeyEdits edits;
        EXPECT_TRUE(edits.Read(saved)) << "the program's file printed again differs";
        const std::string folder = m_files.FileName("").ToStdString();
        WriteFileBytes(m_files.FileName("offset.txt"), "1e8 1\n1e10 3\n");
        WriteFileBytes(m_files.FileName("gamma.s1p"), "# Hz S MA R 50\n1e8 0.1 10\n1e10 0.2 20\n");
        for (STaskFileKey key : GetParam().Keys)
        {
            const size_t at = key.Value.find("{folder}/");
            if (at != std::string::npos)
                key.Value.replace(at, 9, folder);
            const std::string failure = edits.Set(key);
            EXPECT_TRUE(failure.empty()) << failure;
        }
        made = edits.Print();
        const wxString path = m_files.FileName("made.tsk");
        WriteFileBytes(path, made);
        return path;
    }
    std::string SaveAgain(const char* name)
    {
        return CTaskFileWindows::Bytes(m_files.SaveAs(*m_frame, name));
    }
    static void WriteFileBytes(const wxString& path, const std::string& bytes)
    {
        wxFile file(path, wxFile::write);
        EXPECT_TRUE(file.IsOpened() && file.Write(bytes.data(), bytes.size()) == bytes.size());
    }

    wxColour m_colours[CColourScheme::COLOUR_COUNT];
    CColourScheme::CustomColours m_customColours;
};
} // namespace

TEST_P(TaskFileEverySettingTest, EverySettingIsWrittenAsReadOpenedAwayAndBack)
{
    std::string made;
    const wxString path = MakeFile(made);
    if (HasFailure())
        return;
    auto expectSaved = [&](const char* step)
    {
        const std::string saved = SaveAgain("saved.tsk");
        EXPECT_TRUE(made == saved) << step << ": " << WhereTheyDiffer(made, saved);
    };
    m_files.Load(*m_frame, path);
    expectSaved("opened");
    Unplug({"100002"});
    expectSaved("B away");
    m_files.Load(*m_frame, path);
    expectSaved("opened with B away");
    PlugAll();
    expectSaved("opened with B away, B back");
    m_files.Load(*m_frame, path);
    Unplug({"100002"});
    PlugAll();
    expectSaved("opened, B away and back");
}

INSTANTIATE_TEST_SUITE_P(Settings, TaskFileEverySettingTest, testing::ValuesIn(SETTINGS_ROWS),
                         [](const testing::TestParamInfo<SSettingsRow>& info)
                         { return std::string(info.param.Name); });
