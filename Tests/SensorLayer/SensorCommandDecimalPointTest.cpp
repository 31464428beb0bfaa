// Sensor commands keep "." as decimal point while the runtime's number
// format writes "," (a German user), and the numbers a VISA sensor sends
// back are read with ".". The "," runtime is given twice: by a replaced
// decimal probe, and by the real German locale where the machine can build
// it. Commands are read where they leave the program: the driver wrapper's
// interface and the VISA library's write.
#include "../Common/FakeSensorDriverPort.h"
#include "../Utilities/DecimalProbeFixture.h"
#include "CommaLocale.h"
#include "FakeVisaControl.h"
#include "GlobalGateTimes.h"
#include "LLSensorConfigure.h"
#include "MachineNeeds.h"
#include "RecordingMessageBoxes.h"
#include "StartSequenceGoldens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>

namespace
{
// The one name under which the scripted device is known. AddDevice, Open and SetReply take it, and
// Send builds its log filter from it, so all four have to use the same string.
const char* const DecimalPointResource = "TCPIP::127.0.0.2::hislip0::INSTR";
constexpr uint32_t DriverHandle = 7;

// Both values replace the decimal probe. Locale also switches the process to the German locale, so
// that run covers number formatting that goes through the runtime itself and not through the
// probe.
enum class ECommaRuntime
{
    Probe,
    Locale
};

// A gated-average window with gate 2 chosen is active.
class CGatedHost : public HvTest::CTestSensorConfigureHost
{
public:
    // Gates are numbered from 1 here, while the table counts from 0: gate 2 is m_gateParams[1],
    // the entry SetUp fills.
    int GetActiveGatedWindowGate() override { return 2; }
};

// Each test runs the same action on a driver node and on a VISA node and compares what left on
// either side. The fixture owns both fakes, the host and the configuration under test, and each
// test body runs once per ECommaRuntime value.
class SensorCommandDecimalPointTest : public DecimalProbeTest,
                                      public testing::WithParamInterface<ECommaRuntime>
{
protected:
    // One locale object serves the whole suite. Locale tests switch to it in SetUp, and TearDown
    // leaves it again after each test.
    static void SetUpTestSuite() { s_locale = new HvTest::CCommaLocale(); }
    static void TearDownTestSuite()
    {
        delete s_locale;
        s_locale = nullptr;
    }

    void SetUp() override
    {
        UseCommaRuntime();
        if (GetParam() == ECommaRuntime::Locale)
        {
            // A machine that cannot build the locale skips the test with the reason and does not
            // fail it. TearDown still runs after a skip.
            if (!s_locale->Use())
                HV_SKIP_FOR_WANT_OF(HvTest::EMachineNeed::LocaleSources, s_locale->GetProblem());
            // Proves that the runtime really writes "," now. Without this check the test could
            // pass under a "." format and show nothing.
            ASSERT_EQ(ProbeRuntimeFormatting(), ',');
        }
        ASSERT_EQ(ProbeDecimalCharacter(), ',');

        m_fake.AddDevice(DecimalPointResource);
        VisaLibrary* visa = VisaLibrary::GetInstance();
        ASSERT_TRUE(visa->IsInitialized());
        VisaSession session = 0;
        ASSERT_EQ(visa->Open(wxString(DecimalPointResource), 2000, &session), VISA_SUCCESS);

        m_configure.SetDriver(&m_driver);
        m_configure.SetHost(&m_host);
        // The values are chosen so that sums show in the commands: start 15 us plus length 225 us
        // gives 240 us, and start 15 us plus fence start 2.5 us gives 17.5 us.
        CGateParams& gate = m_host.Config.m_gateParams[1];
        gate.GateStart = 1.5e-5;
        gate.GateLength = 2.25e-4;
        gate.FenceStart = 2.5e-6;
        gate.FenceLength = 7.5e-6;
        // The global gate table now refers to a member of this fixture, so TearDown has to take it
        // back before the host is destroyed.
        SetGlobalGateTable(&m_host.Config);

        // The two nodes differ in connection type and in the handle or session they carry. The
        // last argument is the measurement mode, which SendStart replaces.
        HvTest::SetUpGoldenNode(m_driverNode, SENSOR_CONNECTION_DRIVER, DriverHandle, 1);
        HvTest::SetUpGoldenNode(m_visaNode, SENSOR_CONNECTION_VISA_LAN, session, 1);
    }

    void TearDown() override
    {
        SetGlobalGateTable(nullptr);
        // This also runs after Probe tests and after a skipped SetUp, so Leave has to cope with a
        // locale that was not switched on.
        if (s_locale != nullptr)
            s_locale->Leave();
        DecimalProbeTest::TearDown();
    }

    // Runs the action on the driver node and on the VISA node and answers
    // what each sensor was sent.
    void Send(const std::function<void(CChannelNode&)>& action, HvTest::CommandList& driverTexts,
              HvTest::CommandList& visaTexts)
    {
        // Both logs keep growing over the whole test. The sizes taken here cut off what earlier
        // calls sent, so each Send answers just its own commands.
        const std::size_t sentBefore = m_driver.Sent().size();
        const std::size_t logBefore = m_fake.Log().size();
        // The action runs twice, driver node first. Whatever it captures by reference is shared by
        // both runs.
        action(m_driverNode);
        action(m_visaNode);
        driverTexts.assign(m_driver.Sent().begin() + sentBefore, m_driver.Sent().end());
        visaTexts.clear();
        const std::vector<std::string> log = m_fake.Log();
        // The log also holds entries other than writes, so a command is recognised by this prefix,
        // made of the call name, the device and a space.
        const std::string prefix = std::string("viWrite ") + DecimalPointResource + " ";
        for (std::size_t i = logBefore; i < log.size(); ++i)
        {
            // With start position 0, rfind compares at the beginning of the entry only, which
            // makes this a "starts with" test.
            if (log[i].rfind(prefix, 0) != 0)
                continue;
            std::string text = log[i].substr(prefix.size());
            // One newline ends every VISA write.
            EXPECT_EQ(text.size() >= 2 ? text.substr(text.size() - 2) : text, "\\n") << text;
            // The log shows the newline as two characters, a backslash and an "n", so two are cut
            // and "TRIG:HYST 0.25\n" becomes "TRIG:HYST 0.25". A shorter text has already failed
            // the check above and is kept as it is.
            if (text.size() >= 2)
                text.resize(text.size() - 2);
            visaTexts.push_back(text);
        }
    }

    // The start sequence of the mode on both nodes.
    void SendStart(int mode, CMeasurementStartConfig& start, HvTest::CommandList& driverTexts,
                   HvTest::CommandList& visaTexts)
    {
        const CGlobalConfig timeslots = HvTest::GoldenTimeslots();
        Send(
            [&](CChannelNode& node)
            {
                // The mode is read from the node, not from the start configuration, so it has to
                // be set before ConfigureForMeasurement runs.
                node.RunState.MeasurementMode = mode;
                m_configure.ConfigureForMeasurement(&timeslots.m_timeslotParams, &node, &start);
            },
            driverTexts, visaTexts);
    }

    // A comma that separates arguments would fail here too, so this suits starts whose commands
    // carry single values.
    static void ExpectNoComma(const HvTest::CommandList& texts)
    {
        for (const std::string& text : texts)
            EXPECT_EQ(text.find(','), std::string::npos) << text;
    }

    static HvTest::CCommaLocale* s_locale;
    HvTest::CRecordingMessageBoxes m_boxes;
    HvTest::CFakeVisa m_fake;
    // m_configure is handed pointers to the driver and the host. Members are destroyed in reverse
    // order, so declaring both before it keeps them alive longer than their user.
    HvTest::CFakeSensorDriverPort m_driver;
    CGatedHost m_host;
    CLLSensorConfigure m_configure;
    CChannelNode m_driverNode;
    CChannelNode m_visaNode;
};

HvTest::CCommaLocale* SensorCommandDecimalPointTest::s_locale = nullptr;

// One setter call and the single command it must produce, the same text for the driver and for
// VISA.
struct SCommandCase
{
    std::function<void(CLLSensorConfigure&, CChannelNode&)> send;
    const char* text;
};
} // namespace

TEST_P(SensorCommandDecimalPointTest, EveryStartSequenceIsTheSameAsUnderTheCNumberFormat)
{
    for (const HvTest::SStartCase& startCase : HvTest::StartCases())
    {
        // Names the start case in each failure, since all cases run inside one test.
        SCOPED_TRACE(startCase.name);
        CMeasurementStartConfig start;
        CUIStatisticMeasEntityContainer statistics;
        HvTest::SetUpGoldenStart(start, statistics, startCase);
        // The golden lists are those of a window without a gate chosen.
        HvTest::CTestSensorConfigureHost noGate;
        // The host is a local of this loop pass. The fixture's own host is put back right after
        // the start, before the local one goes out of scope.
        m_configure.SetHost(&noGate);

        HvTest::CommandList driverTexts;
        HvTest::CommandList visaTexts;
        SendStart(startCase.mode, start, driverTexts, visaTexts);
        m_configure.SetHost(&m_host);

        const HvTest::CommandList golden = HvTest::GoldenStartCommands(startCase);
        EXPECT_EQ(driverTexts, golden);
        HvTest::CommandList visaGolden = HvTest::VisaGolden(golden);
        // The scripted library logs the device clear apart from the writes.
        visaGolden.erase(std::remove(visaGolden.begin(), visaGolden.end(), "<device clear>"),
                         visaGolden.end());
        EXPECT_EQ(visaTexts, visaGolden);
    }
}

TEST_P(SensorCommandDecimalPointTest, RealSettingsKeepThePoint)
{
    // The expected texts have the form of "%g": a decimal exponent of -4 is still written out, as
    // in 2.5e-4 to "0.00025", while -5 and below switch to exponent form with at least two digits,
    // as in "-1.5e-05". Large values do the same, as in "2.4125e+09".
    const SCommandCase cases[] = {
        {[](CLLSensorConfigure& c, CChannelNode& n) { c.SetTraceTime(&n, 0.0025); }, "SENS:TRAC:TIME 0.0025"},
        {[](CLLSensorConfigure& c, CChannelNode& n) { c.SetTraceOffsetTime(&n, -1.5e-5, nullptr); },
         "SENS:TRAC:OFFS:TIME -1.5e-05"},
        {[](CLLSensorConfigure& c, CChannelNode& n) { c.SetOffset(&n, 12.75); }, "SENS:CORR:OFFS 12.75"},
        {[](CLLSensorConfigure& c, CChannelNode& n) { c.SetFrequency(&n, 2.4125e9); },
         "SENS:FREQ 2.4125e+09"},
        {[](CLLSensorConfigure& c, CChannelNode& n) { c.SetTriggerLevel(&n, 2.5e-4); }, "TRIG:LEV 0.00025"},
        {[](CLLSensorConfigure& c, CChannelNode& n) { c.SetTriggerDelay(&n, -1.25e-6); },
         "TRIG:DEL -1.25e-06"},
        {[](CLLSensorConfigure& c, CChannelNode& n) { c.SetTriggerHysteresis(&n, 0.25); }, "TRIG:HYST 0.25"},
        {[](CLLSensorConfigure& c, CChannelNode& n) { c.SetDutyCycle(&n, 12.5); }, "SENS:CORR:DCYC 12.5"},
        {[](CLLSensorConfigure& c, CChannelNode& n) { c.SetGammaPhase(&n, -45.5); }, "SENS:SGAM:PHAS -45.5"},
        {[](CLLSensorConfigure& c, CChannelNode& n) { c.SetAverageCountAutoNsr(&n, 0.05); },
         "SENS:AVER:COUN:AUTO:NSR 0.05"},
        {[](CLLSensorConfigure& c, CChannelNode& n) { c.SetStatisticsScaleReferenceLevel(&n, -12.5); },
         "SENS:STAT:SCAL:X:RLEV -12.5"},
        {[](CLLSensorConfigure& c, CChannelNode& n) { c.SetTimeslotWidth(&n, 5.77e-4); },
         "SENS:POW:TSL:AVG:WIDT 0.000577"},
    };
    for (const SCommandCase& c : cases)
    {
        HvTest::CommandList driverTexts;
        HvTest::CommandList visaTexts;
        Send([&](CChannelNode& node) { c.send(m_configure, node); }, driverTexts, visaTexts);
        // Comparing whole lists also proves that the call sent exactly one command.
        EXPECT_EQ(driverTexts, HvTest::CommandList{c.text});
        EXPECT_EQ(visaTexts, HvTest::CommandList{c.text});
    }

    // The update times go to driver sensors only.
    HvTest::CommandList driverTexts;
    HvTest::CommandList visaTexts;
    Send([&](CChannelNode& node) { m_configure.SetSystemSut(&node, 0.25); }, driverTexts, visaTexts);
    EXPECT_EQ(driverTexts, HvTest::CommandList{"SYST:SUT 0.25"});
    EXPECT_TRUE(visaTexts.empty());
}

TEST_P(SensorCommandDecimalPointTest, GateAndStatisticsTimesOfAGlobalGateKeepThePoint)
{
    CMeasurementStartConfig start;
    CUIStatisticMeasEntityContainer statistics;
    HvTest::SetUpGoldenStart(start, statistics, HvTest::StartCases()[0]);
    HvTest::CommandList driverTexts;
    HvTest::CommandList visaTexts;

    // Gate 2 runs from 15 us for 225 us; its fence start (2.5 us) goes to the
    // gated measurement as the table holds it.
    SendStart(4, start, driverTexts, visaTexts);
    // The averaging width is 0.00024 because it spans from the slot's beginning to the gate's end,
    // 15 us + 225 us, and the first 15 us are then excluded by EXCL:STAR. Each command is searched
    // on its own, so their order is not checked.
    for (const HvTest::CommandList* texts : {&driverTexts, &visaTexts})
    {
        for (const char* expected :
             {"SENS:POW:TSL:AVG:COUN 1", "SENS:POW:TSL:AVG:WIDT 0.00024", "SENS:TIM:EXCL:STAR 1.5e-05",
              "SENS:POW:TSL:EXCL:MID:OFFS:TIME 2.5e-06", "SENS:POW:TSL:EXCL:MID:TIME 7.5e-06"})
            EXPECT_NE(std::find(texts->begin(), texts->end(), expected), texts->end()) << expected;
        ExpectNoComma(*texts);
    }

    // The entity is changed after SetUpGoldenStart and the next start still sees it, so start
    // refers to this object, which has to outlive it.
    statistics.SensorParams.Aquisition.GateNumber = 2;
    SendStart(6, start, driverTexts, visaTexts);
    for (const HvTest::CommandList* texts : {&driverTexts, &visaTexts})
    {
        // Statistics use the gate's own length and start, 225 us and 15 us. Unlike the gated
        // average, the fence offset is counted from the slot's beginning: 15 us + 2.5 us = 17.5
        // us. The search wants the four commands side by side in this order.
        const HvTest::CommandList timing = {"SENS:STAT:TIME 0.000225", "SENS:STAT:OFFS:TIME 1.5e-05",
                                            "SENS:STAT:EXCL:MID:TIME 7.5e-06",
                                            "SENS:STAT:EXCL:MID:OFFS:TIME 1.75e-05"};
        EXPECT_NE(std::search(texts->begin(), texts->end(), timing.begin(), timing.end()), texts->end());
        ExpectNoComma(*texts);
    }
}

TEST_P(SensorCommandDecimalPointTest, FetchedValuesAreReadWithThePoint)
{
    m_fake.SetReply(DecimalPointResource, "STAT:OPER:MEAS:EVEN?", "2\n");
    m_fake.SetReply(DecimalPointResource, "TRIG:LEV?", "0.00025\n");
    m_fake.SetReply(DecimalPointResource, "SENS:AVER:COUN?", "8\n");
    // Read with "," as decimal point, this text would end at the point and give 1 instead of
    // 1.25e-06.
    m_fake.SetReply(DecimalPointResource, "FETCH?", "1.25e-06\n");
    // Stays false throughout, so no fetch is told to stop early.
    std::atomic<bool> stop{false};

    float scalar = 0.0f;
    m_configure.FetchScalar(&m_visaNode, stop, &scalar);
    EXPECT_FLOAT_EQ(scalar, 1.25e-6f);

    // A sensor that answers "nan" hands on no number, never a reading the
    // windows would show as one (they show "---").
    m_fake.SetReply(DecimalPointResource, "FETCH?", "nan\n");
    m_configure.FetchScalar(&m_visaNode, stop, &scalar);
    EXPECT_TRUE(std::isnan(scalar)) << scalar;

    // Here the comma separates values. The unreadable "abc" becomes the tiny value 1e-15 and is
    // not dropped, so 0.75 keeps its index 2.
    m_fake.SetReply(DecimalPointResource, "FETCH?", "-2.5e-3,abc,0.75\n");
    std::vector<float> values;
    m_configure.FetchStatistics(&m_visaNode, stop, values);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_FLOAT_EQ(values[0], -2.5e-3f);
    EXPECT_FLOAT_EQ(values[1], 1e-15f);
    EXPECT_FLOAT_EQ(values[2], 0.75f);
}

// The generator's names become part of the test names, so they must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(CommaRuntimes, SensorCommandDecimalPointTest,
                         testing::Values(ECommaRuntime::Probe, ECommaRuntime::Locale),
                         [](const auto& info)
                         { return std::string(info.param == ECommaRuntime::Probe ? "Probe" : "Locale"); });
