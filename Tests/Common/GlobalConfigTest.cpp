/*
 * Pins the default values of the global measurement configuration and of a trigger record, and the
 * behaviour of the configuration's text and copies. The tests build their objects directly and
 * share no state, so they can run in any order. A changed default shows up here as a failed
 * comparison.
 */
#include "GlobalConfig.h"
#include "TriggerParams.h"

#include <gtest/gtest.h>

TEST(GlobalConfig, DefaultsOfTimeslotsGatesPulseAndMaster)
{
    const CGlobalConfig config;

    const CTimeslotParams& slots = config.m_timeslotParams;
    EXPECT_EQ(8, slots.NumOfTimeslots);
    EXPECT_DOUBLE_EQ(1e-5, slots.NominalWidth);
    EXPECT_EQ(0.0, slots.ExcludeFromStart);
    EXPECT_EQ(0.0, slots.ExcludeFromEnd);
    EXPECT_FALSE(slots.FenceActive);
    EXPECT_EQ(0.0, slots.FenceStart);
    EXPECT_EQ(0.0, slots.FenceLength);
    EXPECT_FALSE(slots.Locked);

    // Runs over all gates, so a gate left out of the initialisation is found too.
    for (const CGateParams& gate : config.m_gateParams)
    {
        EXPECT_EQ(0.0, gate.GateStart);
        EXPECT_DOUBLE_EQ(1e-5, gate.GateLength);
        EXPECT_EQ(0.0, gate.FenceStart);
        EXPECT_EQ(0.0, gate.FenceLength);
        EXPECT_FALSE(gate.FenceActive);
        EXPECT_FALSE(gate.Locked);
    }

    EXPECT_EQ(1, config.m_pulseMeasParams.Algorithm);
    EXPECT_DOUBLE_EQ(81.0, config.m_pulseMeasParams.Distal);
    EXPECT_TRUE(config.m_pulseMeasParams.EquivalentSamplingMode);
    EXPECT_EQ(wxS("None"), config.GetText());
}

TEST(GlobalConfig, MasterTriggerChannelEmptyNameReadsNone)
{
    CGlobalConfig config;
    config.SetText(wxS("Sensor 2"));
    EXPECT_EQ(wxS("Sensor 2"), config.GetText());
    // The empty name is replaced, not stored as it is: what is read back equals the text of a
    // fresh configuration.
    config.SetText(wxString());
    EXPECT_EQ(wxS("None"), config.GetText());
}

TEST(GlobalConfig, CopyIsIndependent)
{
    CGlobalConfig original;
    original.m_gateParams[2].GateStart = 2e-6;
    original.SetText(wxS("A"));
    CGlobalConfig copy(original);
    // Changes follow the copying, so storage shared by both objects would show 5e-6, 2 or "B" in
    // the original.
    copy.m_gateParams[2].GateStart = 5e-6;
    copy.m_pulseMeasParams.Algorithm = 2;
    copy.SetText(wxS("B"));
    EXPECT_DOUBLE_EQ(2e-6, original.m_gateParams[2].GateStart);
    // The original never had this set, so 1 is its default.
    EXPECT_EQ(1, original.m_pulseMeasParams.Algorithm);
    EXPECT_EQ(wxS("A"), original.GetText());
}

TEST(GlobalConfig, TriggerRecordDefaultsToInternalPositiveSlopeAtMinus10dBm)
{
    const CTriggerParams trigger;
    EXPECT_EQ(0, trigger.TriggerSource.Get());
    EXPECT_FALSE(trigger.TriggerMaster);
    EXPECT_EQ(1, trigger.TriggerMasterPort.Get());
    EXPECT_EQ(0, trigger.TriggerSync.Get());
    EXPECT_TRUE(trigger.TriggerSlope);
    EXPECT_EQ(0.0, trigger.TriggerDelay.Get());
    EXPECT_FALSE(trigger.TriggerMode);
    // The level is held in watts: 0.0001 W is 0.1 mW, and 10 * log10(0.1) gives -10 dBm.
    EXPECT_EQ(0.0001, trigger.TriggerLevel.Get());
    EXPECT_EQ(0.0, trigger.TriggerHoldoff.Get());
    EXPECT_EQ(2.5e-8, trigger.TriggerDropout.Get());
    EXPECT_EQ(0.5, trigger.TriggerHysteresis.Get());
    EXPECT_FALSE(trigger.TriggerLock);
}
