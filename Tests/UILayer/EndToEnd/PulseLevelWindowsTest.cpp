// A pulsed carrier as the user meets it in the time-slot and burst windows:
// 0 dBm pulses of 250 us every millisecond over a -20 dBm gap. Eight 10 us
// slots from the rising edge lie inside the pulse and a burst is the pulse,
// so every slot and the burst average read the pulse level as the windows
// show it, with an offset on the channel or without, the trigger level set
// 5 or 10 dB below that shown level in the trigger dialog's terms. Each
// change of the measuring window (a continuous window between them
// included) keeps it so, and keeps the channel's trigger level.
#include "../MeasWindowTestSupport.h"

#include "ChannelSettingIds.h"
#include "ContinuousNumericalDisplay.h"
#include "TimeSlotFrameDataMgr.h"
#include "UIContinuousNumericalFrame.h"
#include "UITimeSlotFrame.h"
#include "UnitConversion.h"

#include <cmath>

using namespace HvTest;

namespace
{
constexpr std::chrono::seconds PULSE_LEVEL_WAIT(60);

struct SPulseLevelCase
{
    const char* Name;
    double OffsetDb;
    double TriggerLevelDbm;
};

class PulseLevelWindowsTest : public CMeasWindowsTest, public testing::WithParamInterface<SPulseLevelCase>
{
protected:
    const char* SensorBench() const override
    {
        return "KYL-18P:100001 pulse=0 off=-20 noise=-60 period=1e-3 duty=0.25\nKYL-18P:100002\n";
    }
    void SetUp() override
    {
        CMeasWindowsTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterMeasWindowKinds(m_frame->GetMeasWindowFactory());
    }
    // As the channel settings dialog sends a fixed offset and the trigger
    // dialog its internal source and level (typed in dBm).
    void SetOffsetAndTrigger(const SPulseLevelCase& c)
    {
        CLLChannelManager* manager = m_frame->GetChannelManager();
        CChannelNode* node = Channel("A");
        ASSERT_NE(node, nullptr);
        manager->ApplyChannelConfiguration("A", CSID_AttenuationAllFreqs, 1.0);
        node->Settings.RfPath.Attenuation.SetValue(c.OffsetDb);
        manager->ApplyChannelConfiguration("A", CSID_GlobalAtt, c.OffsetDb);
        manager->ApplyChannelConfiguration("A", CSID_SensorAtt, 0.0);
        manager->ApplyChannelConfiguration("A", CSID_TriggerSource, 0);
        manager->ApplyChannelConfiguration("A", CSID_TriggerLevel, ConvertDbmToWatt(c.TriggerLevelDbm));
    }
    template <typename Window> Window* Open(int kind)
    {
        CMeasWindowData* record = m_frame->NewMeasurementFrame(kind);
        DispatchPendingEvents();
        Window* window = record ? dynamic_cast<Window*>(record->GetWindow()) : nullptr;
        if (window)
            Activate(window);
        return window;
    }
    // Results that arrive after the window became the measuring one: the
    // reading checked at each of the next few.
    template <typename Count, typename Check> void AwaitResults(const Count& count, const Check& check)
    {
        for (int result = 0; result < 4; ++result)
        {
            const auto before = count();
            ASSERT_TRUE(WaitUntil([&] { return count() > before; }, PULSE_LEVEL_WAIT)) << "result " << result;
            check();
        }
    }
    void ExpectPulseInEverySlot(CUITimeSlotFrame* window)
    {
        SCOPED_TRACE("time slots");
        CTimeSlotFrameDataMgr& data = window->GetDataManager();
        AwaitResults([&] { return window->GetDataNoticeCount(); },
                     [&]
                     {
                         ASSERT_TRUE(data.HasData());
                         for (int slot = 1; slot <= 8; ++slot)
                             EXPECT_NEAR(data.GetTimeslotValue(1, slot), PulseDbm(), 0.05) << "slot " << slot;
                     });
    }
    void ExpectReading(CUIContinuousNumericalFrame* window, double dbm, const char* what)
    {
        SCOPED_TRACE(what);
        CUIContinuousNumericalDisplay* display = window->GetDisplay();
        AwaitResults([&] { return display->GetUpdateCount(0); },
                     [&] { EXPECT_NEAR(ConvertWattToDbm(display->GetCurrentValue(0)), dbm, 0.05); });
    }
    double PulseDbm() const { return GetParam().OffsetDb; }
    // A quarter of the time at the pulse, the rest at the gap.
    double AverageDbm() const { return ConvertWattToDbm(0.25 * 1e-3 + 0.75 * 1e-5) + GetParam().OffsetDb; }
    // As set, or as the sensor reports it back (in single precision).
    void ExpectChannelTriggerLevel()
    {
        EXPECT_NEAR(ConvertWattToDbm(Channel("A")->Settings.Trigger.TriggerLevel), GetParam().TriggerLevelDbm,
                    1e-4);
    }
};
} // namespace

TEST_P(PulseLevelWindowsTest, SlotsAndBurstsReadThePulseAfterEachWindowChange)
{
    SetOffsetAndTrigger(GetParam());
    auto* slots = Open<CUITimeSlotFrame>(MEAS_WINDOW_TIMESLOT);
    ASSERT_NE(slots, nullptr);
    Command(ID_MENU_START);
    ExpectPulseInEverySlot(slots);

    auto* burst = Open<CUIContinuousNumericalFrame>(MEAS_WINDOW_BURST);
    ASSERT_NE(burst, nullptr);
    ExpectReading(burst, PulseDbm(), "burst");

    auto* continuous = Open<CUIContinuousNumericalFrame>(MEAS_WINDOW_CONTINUOUS);
    ASSERT_NE(continuous, nullptr);
    ExpectReading(continuous, AverageDbm(), "continuous");
    ExpectChannelTriggerLevel();

    Activate(burst);
    ExpectReading(burst, PulseDbm(), "burst after the continuous window");
    Activate(slots);
    ExpectPulseInEverySlot(slots);
    ExpectChannelTriggerLevel();
    Command(ID_MENU_STOP);
}

INSTANTIATE_TEST_SUITE_P(OffsetsAndLevels, PulseLevelWindowsTest,
                         testing::Values(SPulseLevelCase{"NoOffsetLevelMinus5dBm", 0.0, -5.0},
                                         SPulseLevelCase{"Offset5dBLevel0dBm", 5.0, 0.0},
                                         SPulseLevelCase{"Offset10dBLevel0dBm", 10.0, 0.0}),
                         [](const testing::TestParamInfo<SPulseLevelCase>& info) { return info.param.Name; });
