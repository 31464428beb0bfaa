// What the channel settings dialog computes without a window: committed
// entries, the gamma forms, the check of a correction file, the trigger
// level message and the order in which one page is sent.
#include "ChannelSettingsPlan.h"
#include "ChannelNode.h"
#include "ChannelSettingIds.h"
#include "SxPFileManager.h"
#include "TempFolder.h"
#include "ValueEntry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <sys/stat.h>

namespace
{
// What a page sent: ids in order (texts as their id), the texts, the
// notifications and the messages.
class CRecordingSender : public IChannelPageSender
{
public:
    void Apply(int id, double value) override
    {
        Ids.push_back(id);
        Values.push_back(value);
    }
    void ApplyText(int id, const wxString& text) override
    {
        Ids.push_back(id);
        Values.push_back(0.0);
        Texts.push_back(text);
    }
    void NotifyVideoBandwidth() override { ++Notifications; }
    void ShowNoFileMessage() override { ++Messages; }

    double ValueOf(int id) const
    {
        for (size_t i = 0; i < Ids.size(); ++i)
            if (Ids[i] == id)
                return Values[i];
        return -12345.0;
    }

    std::vector<int> Ids;
    std::vector<double> Values;
    std::vector<wxString> Texts;
    int Notifications = 0;
    int Messages = 0;
};

// The correction file manager registered for one test.
class CRegisteredFileManager
{
public:
    CRegisteredFileManager() { SetCorrectionFileManager(&Manager); }
    ~CRegisteredFileManager() { SetCorrectionFileManager(nullptr); }
    CSxPFileManager Manager{nullptr};
};

// The common frequency in force for one test.
class CCommonFrequency
{
public:
    explicit CCommonFrequency(double hertz)
        : m_wasGlobal(CFrequencySettings::FrequencyIsGlobal), m_was(CFrequencySettings::FrequencyGlobal)
    {
        CFrequencySettings::FrequencyIsGlobal = true;
        CFrequencySettings::FrequencyGlobal = hertz;
    }
    ~CCommonFrequency()
    {
        CFrequencySettings::FrequencyIsGlobal = m_wasGlobal;
        CFrequencySettings::FrequencyGlobal = m_was;
    }

private:
    bool m_wasGlobal;
    double m_was;
};
} // namespace

TEST(ChannelSettingsEntries, CommittedValuesAreLimitedMaximumFirstAndUnreadableTextsKeepTheLastValue)
{
    struct SCase
    {
        bool readable;
        double parsed, fallback, minimum, maximum, expected;
    };
    const SCase cases[] = {
        {true, 150.0, 1.0, -99.999, 99.999, 99.999},
        {true, -150.0, 1.0, -99.999, 99.999, -99.999},
        {true, 5.0, 1.0, -20.0, 0.0, 0.0},
        {true, -25.0, 1.0, -20.0, 0.0, -20.0},
        {true, 0.0, 1.0, 0.0001, 1.0, 0.0001},
        {false, 0.0, 0.25, 0.0001, 1.0, 0.25},
        {true, 7.0, 1.0, 3.0, 2.0, 3.0}, // a minimum above the maximum wins
    };
    for (const SCase& c : cases)
        EXPECT_DOUBLE_EQ(TakeEntry(c.readable ? SEntryReading::Number(c.parsed) : SEntryReading::NotANumber(),
                                   c.fallback, c.minimum, c.maximum),
                         c.expected)
            << c.parsed;
}

TEST(ChannelSettingsEntries, GammaFormsConvertBothWaysAndThePhaseKeepsItsSignModulo360)
{
    EXPECT_DOUBLE_EQ(PhaseModulo360(-370.0), -10.0);
    EXPECT_DOUBLE_EQ(PhaseModulo360(725.0), 5.0);

    double magnitude = 0.0;
    double phase = 0.0;
    GammaFieldsToPolar(0.3, 0.4, true, 0.0, 1.0, magnitude, phase);
    EXPECT_NEAR(magnitude, 0.5, 1e-12);
    EXPECT_NEAR(phase, 53.1301, 5e-5);
    double real = 0.0;
    double imaginary = 0.0;
    PolarToGammaFields(magnitude, phase, true, real, imaginary);
    EXPECT_NEAR(real, 0.3, 1e-12);
    EXPECT_NEAR(imaginary, 0.4, 1e-12);

    GammaFieldsToPolar(0.0, -0.2, true, 0.0, 1.0, magnitude, phase);
    EXPECT_NEAR(phase, 270.0, 1e-9);
    // Magnitude and phase as typed: phase 400 is 40, the magnitude is limited.
    GammaFieldsToPolar(1.5, 400.0, false, 0.0, 1.0, magnitude, phase);
    EXPECT_DOUBLE_EQ(magnitude, 1.0);
    EXPECT_DOUBLE_EQ(phase, 40.0);
}

TEST(ChannelSettingsEntries, TriggerLevelMessageNamesOneOrSeveralChannels)
{
    EXPECT_EQ(TriggerLevelMessage({wxS("A")}), wxS("Trigger level for channel A is automatically updated."));
    EXPECT_EQ(TriggerLevelMessage({wxS("A"), wxS("B")}),
              wxS("Trigger level for channels A,B are automatically updated."));
}

TEST(ChannelSettingsFiles, ACorrectionFileIsCheckedForPathExistenceAndContent)
{
    CRegisteredFileManager files;
    HvTest::CTempFolder folder;
    const wxString table = folder.Write("cal.txt", "1e9 1\n2e9 3\n");
    const wxString broken = folder.Write("broken.txt", "no numbers here\n");
    const wxString missing = folder.FileName("none.txt");

    EXPECT_EQ(CheckCorrectionFile(wxEmptyString, CORRECTION_FILE_OFFSET), CORRECTION_FILE_EMPTY_PATH);
    EXPECT_EQ(CheckCorrectionFile(missing, CORRECTION_FILE_OFFSET), CORRECTION_FILE_MISSING);
    EXPECT_EQ(CheckCorrectionFile(folder.FileName(""), CORRECTION_FILE_GAMMA), CORRECTION_FILE_FOLDER);
    // A FIFO is no missing file: it is named for what it is.
    const wxString fifo = folder.FileName("pipe.txt");
    ASSERT_EQ(::mkfifo(static_cast<const char*>(fifo.fn_str()), 0600), 0);
    EXPECT_EQ(CheckCorrectionFile(fifo, CORRECTION_FILE_OFFSET), CORRECTION_FILE_NOT_REGULAR);
    // The manager names the file and the broken line itself.
    EXPECT_EQ(CheckCorrectionFile(broken, CORRECTION_FILE_OFFSET), CORRECTION_FILE_REFUSED);
    EXPECT_EQ(CheckCorrectionFile(table, CORRECTION_FILE_OFFSET), CORRECTION_FILE_OK);
    EXPECT_EQ(files.Manager.GetLoadedFileCount(), 1);

    EXPECT_EQ(CorrectionFileCheckMessage(CORRECTION_FILE_EMPTY_PATH, wxEmptyString), wxS("No file given\n"));
    EXPECT_EQ(CorrectionFileCheckMessage(CORRECTION_FILE_MISSING, missing),
              wxS("File does not exist:\n") + missing + wxS("\n"));
    EXPECT_EQ(CorrectionFileCheckMessage(CORRECTION_FILE_INVALID, broken),
              wxS("Invalid file:\n") + broken + wxS("\n"));
    EXPECT_EQ(CorrectionFileCheckMessage(CORRECTION_FILE_FOLDER, wxS("/data")), wxS("Folder, not a file:\n/data\n"));
    EXPECT_EQ(CorrectionFileCheckMessage(CORRECTION_FILE_NOT_REGULAR, fifo),
              wxS("Not a regular file:\n") + fifo + wxS("\n"));
    EXPECT_EQ(CorrectionFileCheckMessage(CORRECTION_FILE_REFUSED, broken), wxString());
}

TEST(ChannelSettingsPlan, APageIsSentInTheFixedOrderAndAnUnchangedOffsetSendsNo8076)
{
    CChannelNode node;
    SChannelPageValues page;
    page.Offset.GlobalAtt = 2.5;
    page.SParameter.ApplySparam = true;
    page.SParameter.SParamCorr = 2;
    page.VideoBandwidthChoice = 2;
    page.Range.RangeManual = 1;
    page.AveragingFilter.MaxTime = 0.1;

    CRecordingSender first;
    EXPECT_TRUE(SendChannelPage(page, &node, first));
    const std::vector<int> order = {CSID_AttenuationAllFreqs,
                                    CSID_GlobalAtt,
                                    CSID_SensorAtt,
                                    CSID_LocalAttFilePath,
                                    CSID_VideoBandwidth,
                                    CSID_ApplySparam,
                                    CSID_SParamCorr,
                                    CSID_GammaCorrAllFreqs,
                                    CSID_GammaCorrFilePath,
                                    CSID_GammaCorrMagnitudeLocal,
                                    CSID_GammaCorrPhaseLocal,
                                    CSID_GammaCorrectionEnabled,
                                    CSID_GammaCorrectionDisplayRI,
                                    CSID_RangingAutoManual,
                                    CSID_RangeAutocross,
                                    CSID_RangeManual,
                                    CSID_NormalOrFixed,
                                    CSID_FixedNoiseContent,
                                    CSID_MaxTime,
                                    CSID_EquivalentSamplingMode};
    EXPECT_EQ(first.Ids, order);
    EXPECT_DOUBLE_EQ(node.Settings.RfPath.Attenuation.SensorAtt.Get(), 2.5);
    EXPECT_DOUBLE_EQ(first.ValueOf(CSID_VideoBandwidth), 3.0);
    EXPECT_DOUBLE_EQ(first.ValueOf(CSID_MaxTime), static_cast<double>(0.1f));
    EXPECT_EQ(first.Notifications, 1);
    EXPECT_EQ(first.Messages, 0);

    // Sent again with the channel holding what was sent: no 8076, and the
    // S-parameter step only when the channel differs.
    node.Settings.RfPath.SParameter.ApplySparam = true;
    node.Settings.RfPath.SParameter.SParamCorr = 2;
    CRecordingSender second;
    EXPECT_FALSE(SendChannelPage(page, &node, second));
    for (int absent : {CSID_SensorAtt, CSID_ApplySparam, CSID_SParamCorr})
        EXPECT_EQ(std::count(second.Ids.begin(), second.Ids.end(), absent), 0) << absent;
    EXPECT_EQ(second.Ids.size(), order.size() - 3);

    // Without a channel nothing reads or changes a channel; every value is
    // still sent by name.
    CRecordingSender none;
    EXPECT_FALSE(SendChannelPage(page, nullptr, none));
    EXPECT_EQ(std::count(none.Ids.begin(), none.Ids.end(), CSID_GlobalAtt), 0);
}

TEST(ChannelSettingsPlan, FileModeAppliesTheFileAtTheChannelFrequencyAndReportsAnEmptyPathOncePerGroup)
{
    CRegisteredFileManager files;
    HvTest::CTempFolder folder;
    CCommonFrequency frequency(1.5e9);
    const wxString table = folder.Write("cal.txt", "1e9 1\n2e9 3\n");

    CChannelNode node;
    // As the channel manager stores 8089 and 8087 before the files are applied.
    node.Settings.RfPath.Attenuation.AttenuationAllFreqs = false;
    node.Settings.RfPath.GammaCorrection.GammaCorrAllFreqs = false;
    SChannelPageValues page;
    page.Offset.AttenuationAllFreqs = false;
    page.Offset.LocalAttFilePath = table;
    page.Gamma.GammaCorrAllFreqs = false;

    CRecordingSender withFile;
    EXPECT_TRUE(SendChannelPage(page, &node, withFile));
    EXPECT_NEAR(node.Settings.RfPath.Attenuation.SensorAtt.Get(), 2.0, 1e-9);
    EXPECT_EQ(std::count(withFile.Ids.begin(), withFile.Ids.end(), CSID_SensorAtt), 1);
    EXPECT_EQ(std::count(withFile.Ids.begin(), withFile.Ids.end(), CSID_GlobalAtt), 0);
    // The gamma path is empty: one message, and the pass goes on.
    EXPECT_EQ(withFile.Messages, 1);
    EXPECT_EQ(withFile.Ids.back(), CSID_EquivalentSamplingMode);

    // The same file again changes nothing; a vanished file is passed over.
    CRecordingSender again;
    EXPECT_FALSE(SendChannelPage(page, &node, again));
    page.Offset.LocalAttFilePath = folder.FileName("gone.txt");
    page.Gamma.GammaCorrFilePath = folder.FileName("gone.s1p");
    CRecordingSender vanished;
    EXPECT_FALSE(SendChannelPage(page, &node, vanished));
    EXPECT_EQ(vanished.Messages, 0);
    EXPECT_EQ(std::count(vanished.Ids.begin(), vanished.Ids.end(), CSID_GammaCorrMagnitudeCurrent), 0);

    page.Offset.LocalAttFilePath.clear();
    page.Gamma.GammaCorrFilePath.clear();
    CRecordingSender empty;
    SendChannelPage(page, &node, empty);
    EXPECT_EQ(empty.Messages, 2);
}
