/*
 * Checks how CTaskChConfigPara turns channel settings into the XML blocks below a "ChannelConfig"
 * element and reads them back. FillSettings supplies settings that can be told from defaults,
 * Printed makes settings comparable as text by way of the writer, and ChannelConfig builds input
 * blocks by hand. The tests cover the round trip, defaults for missing or invalid elements, the
 * loading of correction files and the exact text written. For the loading test a fake file manager
 * is registered with SetCorrectionFileManager, which is shared state, and is taken out again at
 * the end.
 */
#include "TaskChConfigPara.h"

#include "ChannelSettings.h"
#include "TaskFileValues.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <fstream>
#include <map>
#include <vector>

namespace
{
// Every field away from its initial value and from its read default.
void FillSettings(CChannelSettings& s)
{
    // Reals are written with six significant digits, so the values here need no more than that; a
    // longer one would not survive the round trip.
    s.RfPath.FrequencyLocal = 2.5e9;
    s.RfPath.Attenuation.GlobalAtt = 1.5;
    // Sets the sensor attenuation. SensorAttNonZero belongs to the same value, and the tests
    // expect both to agree after reading: true for -3.25, false for 0.
    s.RfPath.Attenuation.SetValue(-3.25);
    // With this flag, and GammaCorrAllFreqs for the gamma, the fixed values apply and reading
    // loads no correction file. The paths that lead nowhere can thus be used in the round trip.
    s.RfPath.Attenuation.AttenuationAllFreqs = true;
    s.RfPath.Attenuation.LocalAttFilePath = wxS("/nowhere/offset.txt");
    s.RfPath.VideoBandwidth = 3;
    s.RfPath.SParameter.SParamCorr = 2;
    s.RfPath.SParameter.ApplySparam = true;
    s.RfPath.GammaCorrection.GammaCorrectionEnabled = true;
    s.RfPath.GammaCorrection.GammaCorrectionDisplayRI = true;
    s.RfPath.GammaCorrection.GammaCorrAllFreqs = true;
    s.RfPath.GammaCorrection.GammaCorrMagnitudeLocal = 0.125;
    s.RfPath.GammaCorrection.GammaCorrPhaseLocal = -45.5;
    s.RfPath.GammaCorrection.GammaCorrFilePath = wxS("/nowhere/gamma.s2p");
    s.RfPath.Range.RangingAutoManual = false;
    s.RfPath.Range.RangeManual = 1;
    s.RfPath.Range.RangeAutocross = -2.5;
    s.Trigger.TriggerMaster = true;
    // Has to be a port that the reader accepts. 2, for example, would be replaced by the default 1
    // and break the round trip.
    s.Trigger.TriggerMasterPort = 5;
    s.Trigger.TriggerSync = 2;
    s.Trigger.TriggerSource = 5;
    s.Trigger.TriggerSlope = false;
    s.Trigger.TriggerDelay = 1.5e-6;
    s.Trigger.TriggerHoldoff = 2e-3;
    s.Trigger.TriggerHysteresis = 1.25;
    // BurstAverage has a field and an XML element of the same name. The two get different values,
    // 3e-8 here and 4e-6 there, so that a mix-up shows.
    s.Trigger.TriggerDropout = 3e-8;
    s.Trigger.TriggerLevel = 2.5e-5;
    s.Trigger.TriggerMode = true;
    s.Trigger.TriggerLock = true;
    s.ContinuousAverage.SamplingWindowLen = 0.005;
    s.ContinuousAverage.SamplingFreq = true;
    s.ContinuousAverage.Smoothing = false;
    s.ContinuousAverage.AutoAverage = false;
    s.ContinuousAverage.DutyCycleVal = 0.25;
    s.ContinuousAverage.DutyCycleEnable = true;
    s.ContinuousAverage.AverageCount = 64;
    // Differs from AverageCount, so that a swap of the two neighbours is noticed.
    s.ContinuousAverage.AverageCountUser = 32;
    s.ContinuousAverage.AverageRes = 4;
    s.ContinuousAverage.MeasType = 2;
    s.BurstAverage.ExcludeFromStart = 1e-6;
    s.BurstAverage.ExcludeFromEnd = 2e-6;
    s.BurstAverage.TriggerDropout = 4e-6;
    s.AveragingFilter.NormalOrFixed = true;
    s.AveragingFilter.FixedNoiseContent = 0.05;
    s.AveragingFilter.MaxTime = 8.5;
    s.Statistics.SampWinLen = 0.125;
    s.EquivalentSamplingMode = false;
}

// The blocks of the settings, printed.
std::string Printed(const CChannelSettings& settings)
{
    TiXmlElement channelConfig("ChannelConfig");
    // Printed sees what the writer writes and no more: a field without an element, or a difference
    // beyond the sixth digit, does not change the text.
    CTaskChConfigPara().WriteAll(&channelConfig, settings);
    TiXmlPrinter printer;
    channelConfig.Accept(&printer);
    // The returned string is a copy, as the printer and its buffer end with this function.
    return printer.CStr();
}

// A "ChannelConfig" with the blocks as given (name, inner XML).
TiXmlElement ChannelConfig(const std::vector<std::pair<const char*, const char*>>& blocks)
{
    std::string xml = "<ChannelConfig>";
    // The inner text is inserted as it is, without escaping, so a caller must pass well-formed
    // XML. An empty text gives a block that is present but has no elements.
    for (const auto& [name, inner] : blocks)
        xml += std::string("<") + name + ">" + inner + "</" + name + ">";
    xml += "</ChannelConfig>";
    TiXmlDocument document;
    document.Parse(xml.c_str());
    // Returned by value, since the document and its elements are gone when the function ends. The
    // copy includes the child elements. An empty list of blocks still leaves the root, so there is
    // an element to copy.
    return *document.FirstChildElement();
}

// In the order in which WriteAll writes them. The round trip checks names and order against this
// list, and the defaults test builds its empty blocks from it, so a new block has to be entered
// here too.
const std::vector<const char*> AllBlocks = {"RFPathConfig",          "TriggerConfig",    "ContinuousAverageConfig",
                                            "BurstAverageConfig",    "AveragingFilterConfig",
                                            "StatisticsConfig",      "TraceConfig"};

// Stands in for a loaded file. Results that depend on the frequency let a test see which frequency
// was asked for.
class TaskFakeFileData : public ICorrectionFileData
{
public:
    double InterpolateAt(double frequency) const override { return frequency / 1e9; }
    void InterpolatePairAt(double frequency, double& magnitude, double& phase) const override
    {
        magnitude = 0.3;
        // At 2e9 this gives 20, the phase the loading test expects.
        phase = frequency / 1e8;
    }
};

// Records what is asked for and hands out fake data for any path. It never opens a file, so a test
// sees the requests themselves and not the result of parsing.
class TaskFakeFileManager : public ICorrectionFileManager
{
public:
    std::shared_ptr<const ICorrectionFileData> LoadFile(const wxString& path, int kind) override
    {
        loads.push_back({path, kind});
        // A new object for each request, owned by whoever keeps the pointer.
        return std::make_shared<TaskFakeFileData>();
    }
    bool UnloadFile(const wxString&) override { return true; }

    // Path and kind in the order of the calls. The test clears it between two reads.
    std::vector<std::pair<wxString, int>> loads;
};
} // namespace

// Writes filled settings, reads them into a new object and compares both as printed text. A field
// unknown to writer and reader alike would not show in that comparison; the checks on single
// fields and the test of the exact text complete it.
TEST(TaskChConfigParaTest, EveryFieldSurvivesWritingAndReading)
{
    CChannelSettings original;
    FillSettings(original);
    TiXmlElement channelConfig("ChannelConfig");
    CTaskChConfigPara().WriteAll(&channelConfig, original);

    int block = 0;
    for (const TiXmlElement* e = channelConfig.FirstChildElement(); e; e = e->NextSiblingElement(), ++block)
        EXPECT_STREQ(AllBlocks[static_cast<size_t>(block)], e->Value());
    // The loop compares only the blocks it finds, so the count is needed to notice one missing at
    // the end.
    EXPECT_EQ(7, block);

    // A new object rather than a copy: a field the reader skips keeps its initial value, which
    // FillSettings avoided, and so changes the printed text.
    CChannelSettings read;
    CTaskChConfigPara().ReadAll(&channelConfig, read);
    EXPECT_EQ(Printed(original), Printed(read));
    // Spot checks against fields being swapped in both directions.
    EXPECT_EQ(2.5e9, read.RfPath.FrequencyLocal.Get());
    EXPECT_EQ(-3.25, read.RfPath.Attenuation.SensorAtt.Get());
    EXPECT_TRUE(read.RfPath.Attenuation.SensorAttNonZero);
    EXPECT_EQ(wxS("/nowhere/gamma.s2p"), read.RfPath.GammaCorrection.GammaCorrFilePath);
    // Two elements of one name in different blocks: each has to be looked up inside its own block.
    EXPECT_EQ(3e-8, read.Trigger.TriggerDropout.Get());
    EXPECT_EQ(4e-6, read.BurstAverage.TriggerDropout.Get());
    EXPECT_EQ(32, read.ContinuousAverage.AverageCountUser.Get());
    EXPECT_EQ(5, read.Trigger.TriggerSource.Get());
    EXPECT_EQ(0.125, read.Statistics.SampWinLen.Get());
    EXPECT_FALSE(read.EquivalentSamplingMode);
    // The gamma in force was computed from the local pair.
    EXPECT_EQ(0.125, read.RfPath.GammaCorrection.GammaCorrMagnitudeCurrent.Get());

    // Reals keep six significant digits.
    original.RfPath.FrequencyLocal = 1234567891.0;
    // The methods for a single block work without the others: the writer adds its block below the
    // given element and the reader finds it there.
    TiXmlElement rounded("ChannelConfig");
    CTaskChConfigPara().WriteRFPathConfig(&rounded, original);
    CTaskChConfigPara().ReadRFPathConfig(&rounded, read);
    // 1234567891 is written as 1.23457e+09, so the lower digits are lost. The object held 2.5e9
    // before, so the value must come from this second read.
    EXPECT_EQ(1.23457e9, read.RfPath.FrequencyLocal.Get());
}

// Two kinds of absence are told apart. Without its block, a group of settings is left alone; with
// the block but without an element, the field gets its read default.
TEST(TaskChConfigParaTest, EmptyBlocksGiveTheReadDefaultsAndMissingBlocksKeepTheSettings)
{
    CChannelSettings settings;
    FillSettings(settings);
    // Taken before the first read, as the text to which the untouched settings must still print.
    const std::string before = Printed(settings);
    const TiXmlElement none = ChannelConfig({});
    CTaskChConfigPara().ReadAll(&none, settings);
    EXPECT_EQ(before, Printed(settings));

    std::vector<std::pair<const char*, const char*>> empty;
    for (const char* name : AllBlocks)
        empty.push_back({name, ""});
    const TiXmlElement emptyBlocks = ChannelConfig(empty);
    // Reads over the filled settings. As these differ from the read defaults, each check below
    // proves a reset and not just a value that was there already.
    CTaskChConfigPara().ReadAll(&emptyBlocks, settings);

    EXPECT_EQ(1e9, settings.RfPath.FrequencyLocal.Get());
    EXPECT_EQ(0.0, settings.RfPath.Attenuation.GlobalAtt.Get());
    EXPECT_EQ(0.0, settings.RfPath.Attenuation.SensorAtt.Get());
    EXPECT_FALSE(settings.RfPath.Attenuation.SensorAttNonZero);
    EXPECT_FALSE(settings.RfPath.Attenuation.AttenuationAllFreqs);
    EXPECT_TRUE(settings.RfPath.Attenuation.LocalAttFilePath.empty());
    EXPECT_EQ(1, settings.RfPath.VideoBandwidth.Get());
    EXPECT_EQ(0, settings.RfPath.SParameter.SParamCorr.Get());
    EXPECT_FALSE(settings.RfPath.SParameter.ApplySparam);
    // This flag decides about the gamma in force checked below: with the correction off, the local
    // pair is not used.
    EXPECT_FALSE(settings.RfPath.GammaCorrection.GammaCorrectionEnabled);
    EXPECT_FALSE(settings.RfPath.GammaCorrection.GammaCorrectionDisplayRI);
    EXPECT_FALSE(settings.RfPath.GammaCorrection.GammaCorrAllFreqs);
    EXPECT_EQ(0.0, settings.RfPath.GammaCorrection.GammaCorrMagnitudeLocal.Get());
    EXPECT_EQ(0.0, settings.RfPath.GammaCorrection.GammaCorrPhaseLocal.Get());
    EXPECT_TRUE(settings.RfPath.GammaCorrection.GammaCorrFilePath.empty());
    EXPECT_TRUE(settings.RfPath.Range.RangingAutoManual);
    EXPECT_EQ(2, settings.RfPath.Range.RangeManual.Get());
    EXPECT_EQ(0.0, settings.RfPath.Range.RangeAutocross.Get());
    // Correction off: the gamma without correction.
    EXPECT_EQ(CGammaCorrection::MagnitudeWithoutCorrection,
              settings.RfPath.GammaCorrection.GammaCorrMagnitudeCurrent.Get());

    EXPECT_FALSE(settings.Trigger.TriggerMaster);
    EXPECT_EQ(1, settings.Trigger.TriggerMasterPort.Get());
    EXPECT_EQ(0, settings.Trigger.TriggerSync.Get());
    EXPECT_EQ(0, settings.Trigger.TriggerSource.Get());
    EXPECT_TRUE(settings.Trigger.TriggerSlope);
    EXPECT_EQ(0.0, settings.Trigger.TriggerDelay.Get());
    EXPECT_EQ(0.0, settings.Trigger.TriggerHoldoff.Get());
    EXPECT_EQ(0.5, settings.Trigger.TriggerHysteresis.Get());
    // The default depends on the block: 2e-7 here, but 1e-6 for the element of the same name in
    // the burst block.
    EXPECT_EQ(2e-7, settings.Trigger.TriggerDropout.Get());
    EXPECT_EQ(1e-4, settings.Trigger.TriggerLevel.Get());
    EXPECT_FALSE(settings.Trigger.TriggerMode);
    EXPECT_FALSE(settings.Trigger.TriggerLock);

    EXPECT_EQ(0.02, settings.ContinuousAverage.SamplingWindowLen.Get());
    EXPECT_FALSE(settings.ContinuousAverage.SamplingFreq);
    EXPECT_TRUE(settings.ContinuousAverage.Smoothing);
    EXPECT_TRUE(settings.ContinuousAverage.AutoAverage);
    EXPECT_EQ(1.0, settings.ContinuousAverage.DutyCycleVal.Get());
    EXPECT_FALSE(settings.ContinuousAverage.DutyCycleEnable);
    EXPECT_EQ(1024, settings.ContinuousAverage.AverageCount.Get());
    EXPECT_EQ(1024, settings.ContinuousAverage.AverageCountUser.Get());
    EXPECT_EQ(3, settings.ContinuousAverage.AverageRes.Get());
    EXPECT_EQ(0, settings.ContinuousAverage.MeasType.Get());

    EXPECT_EQ(0.0, settings.BurstAverage.ExcludeFromStart.Get());
    EXPECT_EQ(0.0, settings.BurstAverage.ExcludeFromEnd.Get());
    EXPECT_EQ(1e-6, settings.BurstAverage.TriggerDropout.Get());
    EXPECT_FALSE(settings.AveragingFilter.NormalOrFixed);
    EXPECT_EQ(0.01, settings.AveragingFilter.FixedNoiseContent.Get());
    EXPECT_EQ(4.0, settings.AveragingFilter.MaxTime.Get());
    EXPECT_EQ(0.0, settings.Statistics.SampWinLen.Get());
    EXPECT_TRUE(settings.EquivalentSamplingMode);
}

// A block is read as a whole: what it does not mention falls back to its default instead of
// keeping the earlier value. The source goes from 5 to 0 and the dropout from 3e-8 to 2e-7, while
// the other blocks, absent here, keep their fields.
TEST(TaskChConfigParaTest, ATriggerBlockOfOnlyTheLevelResetsTheOtherTriggerFields)
{
    CChannelSettings settings;
    FillSettings(settings);
    const TiXmlElement onlyLevel = ChannelConfig({{"TriggerConfig", "<TriggerLevel>0.002</TriggerLevel>"}});
    CTaskChConfigPara().ReadAll(&onlyLevel, settings);
    EXPECT_EQ(0.002, settings.Trigger.TriggerLevel.Get());
    EXPECT_EQ(2e-7, settings.Trigger.TriggerDropout.Get());
    EXPECT_EQ(0, settings.Trigger.TriggerSource.Get());
    EXPECT_FALSE(settings.Trigger.TriggerLock);
    // Other blocks untouched.
    EXPECT_EQ(4e-6, settings.BurstAverage.TriggerDropout.Get());
    EXPECT_EQ(2.5e9, settings.RfPath.FrequencyLocal.Get());
}

// An invalid number is replaced by the default, not moved to the nearest valid one: AverageRes 5
// becomes 3, although 4 is accepted elsewhere in these tests.
TEST(TaskChConfigParaTest, ValuesOutsideTheirSetTakeTheReadDefault)
{
    struct SCase
    {
        const char* block;
        const char* inner;
        // Picks the field to compare. The lambdas below capture nothing, so they convert to plain
        // function pointers.
        int (*field)(const CChannelSettings&);
        int expected;
    };
    // The permitted values are not always a closed range: a trigger source of 3 is refused while 5
    // is kept, and so is a master port of 2 while 5 is kept. For SParamCorr -1 is refused, whereas
    // 1001 passes unchanged.
    const SCase cases[] = {
        {"ContinuousAverageConfig", "<AverageRes>0</AverageRes>",
         [](const CChannelSettings& s) { return s.ContinuousAverage.AverageRes.Get(); }, 3},
        {"ContinuousAverageConfig", "<AverageRes>5</AverageRes>",
         [](const CChannelSettings& s) { return s.ContinuousAverage.AverageRes.Get(); }, 3},
        {"ContinuousAverageConfig", "<MeasType>3</MeasType>",
         [](const CChannelSettings& s) { return s.ContinuousAverage.MeasType.Get(); }, 0},
        {"ContinuousAverageConfig", "<MeasType>-1</MeasType>",
         [](const CChannelSettings& s) { return s.ContinuousAverage.MeasType.Get(); }, 0},
        {"RFPathConfig", "<VideoBandwidth>7</VideoBandwidth>",
         [](const CChannelSettings& s) { return s.RfPath.VideoBandwidth.Get(); }, 1},
        {"RFPathConfig", "<RangeManual>3</RangeManual>",
         [](const CChannelSettings& s) { return s.RfPath.Range.RangeManual.Get(); }, 2},
        {"RFPathConfig", "<SParamCorr>-1</SParamCorr>",
         [](const CChannelSettings& s) { return s.RfPath.SParameter.SParamCorr.Get(); }, 0},
        {"RFPathConfig", "<SParamCorr>1001</SParamCorr>",
         [](const CChannelSettings& s) { return s.RfPath.SParameter.SParamCorr.Get(); }, 1001},
        {"TriggerConfig", "<TriggerSource>3</TriggerSource>",
         [](const CChannelSettings& s) { return s.Trigger.TriggerSource.Get(); }, 0},
        {"TriggerConfig", "<TriggerMasterPort>2</TriggerMasterPort>",
         [](const CChannelSettings& s) { return s.Trigger.TriggerMasterPort.Get(); }, 1},
        {"TriggerConfig", "<TriggerSync>4</TriggerSync>",
         [](const CChannelSettings& s) { return s.Trigger.TriggerSync.Get(); }, 0},
    };
    for (const SCase& c : cases)
    {
        CChannelSettings settings;
        // The filled values differ from the expected ones. A reader that merely ignored an invalid
        // number would leave, for example, 4 in AverageRes and fail.
        FillSettings(settings);
        const TiXmlElement channelConfig = ChannelConfig({{c.block, c.inner}});
        CTaskChConfigPara().ReadAll(&channelConfig, settings);
        EXPECT_EQ(c.expected, c.field(settings)) << c.inner;
    }
}

// The same two paths are read twice, first with both AllFreqs flags at 0 and then at 1. The flags
// alone decide whether the manager is asked for the files.
TEST(TaskChConfigParaTest, TheRfPathLoadsItsCorrectionFilesUnlessFixedValuesApply)
{
    HvTest::CTempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const wxString offsetFile = folder.FileName("offset.txt");
    const wxString gammaFile = folder.FileName("gamma.s2p");
    // The stream is a temporary, so the file is written and closed at the end of the statement,
    // before anything is read. Its text does not matter for the values, since the fake manager
    // answers for it.
    std::ofstream(offsetFile.utf8_str().data()) << "1e9 1\n";
    std::ofstream(gammaFile.utf8_str().data()) << "# Hz S RI R 50\n";
    TaskFakeFileManager manager;
    // From here on reading settings reaches this local object, which therefore has to be taken out
    // before the test ends.
    SetCorrectionFileManager(&manager);

    // Used by both reads. The correction is enabled, as otherwise the gamma in force would be the
    // one without correction in either case.
    const std::string paths = "<LocalAttFilePath>" + std::string(offsetFile.utf8_str()) +
                              "</LocalAttFilePath><GammaCorrFilePath>" + std::string(gammaFile.utf8_str()) +
                              "</GammaCorrFilePath><FrequencyLocal>2e9</FrequencyLocal>"
                              "<GammaCorrectionEnabled>1</GammaCorrectionEnabled>";
    const std::string byFile = paths + "<AttenuationAllFreqs>0</AttenuationAllFreqs><GammaCorrAllFreqs>0</GammaCorrAllFreqs>";
    const std::string fixed = paths + "<AttenuationAllFreqs>1</AttenuationAllFreqs><GammaCorrAllFreqs>1</GammaCorrAllFreqs>"
                                      "<GammaCorrMagnitudeLocal>0.2</GammaCorrMagnitudeLocal>";

    CChannelSettings settings;
    const TiXmlElement fileBlock = ChannelConfig({{"RFPathConfig", byFile.c_str()}});
    CTaskChConfigPara().ReadAll(&fileBlock, settings);
    // Ends the test on a wrong count, because the next lines index the first two entries. The
    // offset file is asked for before the gamma file.
    ASSERT_EQ(2u, manager.loads.size());
    EXPECT_EQ(std::make_pair(offsetFile, static_cast<int>(CORRECTION_FILE_OFFSET)), manager.loads[0]);
    EXPECT_EQ(std::make_pair(gammaFile, static_cast<int>(CORRECTION_FILE_GAMMA)), manager.loads[1]);
    EXPECT_NE(nullptr, settings.RfPath.Attenuation.AttFileData);
    // The gamma in force comes from the file at the channel's frequency.
    EXPECT_EQ(0.3, settings.RfPath.GammaCorrection.GammaCorrMagnitudeCurrent.Get());
    // 2e9 / 1e8 = 20. The frequency stands behind the paths in this block, so the gamma must be
    // computed with the frequency just read and not with an earlier one.
    EXPECT_EQ(20.0, settings.RfPath.GammaCorrection.GammaCorrPhaseCurrent.Get());

    // Removes the two requests of the first read, so that an empty list speaks for the second one
    // alone.
    manager.loads.clear();
    CChannelSettings fixedSettings;
    const TiXmlElement fixedBlock = ChannelConfig({{"RFPathConfig", fixed.c_str()}});
    CTaskChConfigPara().ReadAll(&fixedBlock, fixedSettings);
    EXPECT_TRUE(manager.loads.empty());
    // The path is kept although the file is not loaded, so it is not lost when the settings are
    // written again.
    EXPECT_EQ(offsetFile, fixedSettings.RfPath.Attenuation.LocalAttFilePath);
    // 0.2 is the local magnitude from the block; 0.3 would mean that the file's data had been
    // used.
    EXPECT_EQ(0.2, fixedSettings.RfPath.GammaCorrection.GammaCorrMagnitudeCurrent.Get());
    // The manager ends with this test, and the registered pointer must not outlive it.
    SetCorrectionFileManager(nullptr);
}

// Compares the whole output character by character, with indentation and the final line break.
// Flags appear as 1 or 0 and small reals in the short exponent form, such as 1.5e-06. A renamed,
// moved or added element fails here; a new field needs a line in this text and a value in
// FillSettings.
TEST(TaskChConfigParaTest, TheBlocksAreWrittenAsStoredTaskFilesHoldThem)
{
    // Element names, their order and the number texts as task files written
    // before keep them; a reader finds its fields by these names.
    const char* const expected = R"(<ChannelConfig>
    <RFPathConfig>
        <FrequencyLocal>2.5e+09</FrequencyLocal>
        <GlobalAtt>1.5</GlobalAtt>
        <SensorAtt>-3.25</SensorAtt>
        <AttenuationAllFreqs>1</AttenuationAllFreqs>
        <LocalAttFilePath>/nowhere/offset.txt</LocalAttFilePath>
        <VideoBandwidth>3</VideoBandwidth>
        <SParamCorr>2</SParamCorr>
        <ApplySparam>1</ApplySparam>
        <GammaCorrectionEnabled>1</GammaCorrectionEnabled>
        <GammaCorrectionDisplayRI>1</GammaCorrectionDisplayRI>
        <GammaCorrAllFreqs>1</GammaCorrAllFreqs>
        <GammaCorrMagnitudeLocal>0.125</GammaCorrMagnitudeLocal>
        <GammaCorrPhaseLocal>-45.5</GammaCorrPhaseLocal>
        <GammaCorrFilePath>/nowhere/gamma.s2p</GammaCorrFilePath>
        <RangingAutoManual>0</RangingAutoManual>
        <RangeManual>1</RangeManual>
        <RangeAutocross>-2.5</RangeAutocross>
    </RFPathConfig>
    <TriggerConfig>
        <TriggerMaster>1</TriggerMaster>
        <TriggerMasterPort>5</TriggerMasterPort>
        <TriggerSync>2</TriggerSync>
        <TriggerSource>5</TriggerSource>
        <TriggerSlope>0</TriggerSlope>
        <TriggerDelay>1.5e-06</TriggerDelay>
        <TriggerHoldoff>0.002</TriggerHoldoff>
        <TriggerHysteresis>1.25</TriggerHysteresis>
        <TriggerDropout>3e-08</TriggerDropout>
        <TriggerLevel>2.5e-05</TriggerLevel>
        <TriggerMode>1</TriggerMode>
        <TriggerLock>1</TriggerLock>
    </TriggerConfig>
    <ContinuousAverageConfig>
        <SamplingWindowLen>0.005</SamplingWindowLen>
        <SamplingFreq>1</SamplingFreq>
        <Smoothing>0</Smoothing>
        <AutoAverage>0</AutoAverage>
        <DutyCycleVal>0.25</DutyCycleVal>
        <DutyCycleEnable>1</DutyCycleEnable>
        <AverageCount>64</AverageCount>
        <AverageCountUser>32</AverageCountUser>
        <AverageRes>4</AverageRes>
        <MeasType>2</MeasType>
    </ContinuousAverageConfig>
    <BurstAverageConfig>
        <ExcludeFromStart>1e-06</ExcludeFromStart>
        <ExcludeFromEnd>2e-06</ExcludeFromEnd>
        <TriggerDropout>4e-06</TriggerDropout>
    </BurstAverageConfig>
    <AveragingFilterConfig>
        <NormalOrFixed>1</NormalOrFixed>
        <FixedNoiseContent>0.05</FixedNoiseContent>
        <MaxTime>8.5</MaxTime>
    </AveragingFilterConfig>
    <StatisticsConfig>
        <SampWinLen>0.125</SampWinLen>
    </StatisticsConfig>
    <TraceConfig>
        <EquivalentSamplingMode>0</EquivalentSamplingMode>
    </TraceConfig>
</ChannelConfig>
)";
    CChannelSettings settings;
    FillSettings(settings);
    EXPECT_EQ(expected, Printed(settings));
}
