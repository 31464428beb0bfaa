/*
 * Runs HvZOR::RefreshSensorMessages over three message stores that share one fake clock, so a
 * message ages only when a test moves that clock. A test adds messages, advances the clock and
 * calls Tick, whose result tells whether errors were removed and which sensors were promoted.
 * Errors expire in place, while a trigger wait moves from the staging store to the state store
 * once it is old enough.
 */
#include "SensorMessageAgeing.h"

#include "FakeMessageClock.h"
#include "MessageStore.h"

#include <gtest/gtest.h>

using HvZOR::CMessageStorage;
using HvZOR::SMessageInfo;

namespace
{
constexpr int SENSOR = 7;
constexpr int OTHER_SENSOR = 9;

class SensorMessageAgeingTest : public testing::Test
{
protected:
    HvZOR::SSensorMessageRefresh Tick()
    {
        return HvZOR::RefreshSensorMessages(m_errors, m_states, m_staging);
    }

    void StageTriggerWait(int sensorId)
    {
        m_staging.AddMessage(SMessageInfo(HvZOR::SENSOR_STATE_WAITING_FOR_TRIGGER, sensorId, wxS("Trigger"),
                                          wxS("Trigger Waiting"), 0));
    }

    // Declared before the stores, because members are initialized in declaration order and the
    // stores' initializers use it.
    std::shared_ptr<HvTest::CFakeMessageClock> m_clock = HvTest::MakeFakeMessageClock(1000);
    CMessageStorage m_errors{m_clock};
    CMessageStorage m_states{m_clock};
    CMessageStorage m_staging{m_clock};
};
} // namespace

TEST_F(SensorMessageAgeingTest, AnErrorLivesFourWholeSeconds)
{
    m_errors.AddMessage(SMessageInfo(0x0401, SENSOR, wxS("Overload"), wxS("Overload"), 0));
    m_clock->Advance(3);
    EXPECT_FALSE(Tick().ErrorsRemoved);
    EXPECT_TRUE(m_errors.IsMessageAvailable(0x0401, SENSOR));

    // At age 3 the error stayed, at age 4 it goes. The flag reports a removal, so the refresh
    // after that returns false again.
    m_clock->Advance(1);
    EXPECT_TRUE(Tick().ErrorsRemoved);
    EXPECT_FALSE(m_errors.IsSensorMessageAvailable(SENSOR));
    EXPECT_FALSE(Tick().ErrorsRemoved);
}

TEST_F(SensorMessageAgeingTest, AWaitForATriggerBecomesTheStateAfterTwoSeconds)
{
    m_states.AddMessage(SMessageInfo(1, SENSOR, wxEmptyString, wxEmptyString, 0));
    StageTriggerWait(SENSOR);

    m_clock->Advance(1);
    EXPECT_TRUE(Tick().PromotedSensorIds.empty());
    EXPECT_TRUE(m_staging.IsMessageAvailable(2, SENSOR));
    EXPECT_TRUE(m_states.IsMessageAvailable(1, SENSOR));

    m_clock->Advance(1);
    const HvZOR::SSensorMessageRefresh refresh = Tick();
    EXPECT_EQ(refresh.PromotedSensorIds, std::vector<int>{SENSOR});
    EXPECT_FALSE(m_staging.IsSensorMessageAvailable(SENSOR));
    // The wait replaces the sensor's former state.
    wxArrayInt codes;
    m_states.GetMessageCodes(SENSOR, codes);
    ASSERT_EQ(codes.size(), 1u);
    const SMessageInfo state = m_states.GetMessageInfo(2, SENSOR);
    EXPECT_EQ(state.m_text, wxS("Trigger Waiting"));
    EXPECT_EQ(state.m_title, wxS("Trigger"));

    EXPECT_TRUE(Tick().PromotedSensorIds.empty());
}

TEST_F(SensorMessageAgeingTest, OnlyTheSensorsWhoseWaitLastedArePromoted)
{
    StageTriggerWait(SENSOR);
    m_clock->Advance(1);
    // Staged one second later: when the clock has moved 2 s, the waits are 2 s and 1 s old, and
    // only the first is due.
    StageTriggerWait(OTHER_SENSOR);
    m_states.AddMessage(SMessageInfo(0, OTHER_SENSOR, wxEmptyString, wxEmptyString, 0));
    m_clock->Advance(1);

    EXPECT_EQ(Tick().PromotedSensorIds, std::vector<int>{SENSOR});
    EXPECT_TRUE(m_staging.IsMessageAvailable(2, OTHER_SENSOR));
    EXPECT_TRUE(m_states.IsMessageAvailable(0, OTHER_SENSOR));
}

TEST_F(SensorMessageAgeingTest, AWaitStampedAheadOfTheClockCountsAsTooYoung)
{
    StageTriggerWait(SENSOR);
    // The age is now -5, which must neither promote the wait nor drop it from staging.
    m_clock->Advance(-5);
    EXPECT_TRUE(Tick().PromotedSensorIds.empty());
    EXPECT_TRUE(m_staging.IsMessageAvailable(2, SENSOR));
    EXPECT_FALSE(m_states.IsSensorMessageAvailable(SENSOR));
}
