// When a window draws a source's values as stale: from its sensor's error
// notice until its next result, while the sensor stays in error (the state
// the error symbols show); always when its channel has no sensor. The main
// window's sensor-error store decides "in error", as it does for the
// windows' error symbols.
#include "../MainFrameFixture.h"

#include "ChannelNode.h"
#include "MeasWindowEvents.h"
#include "MessageStore.h"
#include "StaleValues.h"

using namespace HvTest;

namespace
{
constexpr int SENSOR = 4711;
constexpr int OTHER_SENSOR = 4712;
constexpr int SOME_ERROR = static_cast<int>(0xD0000002u);

class StaleValuesRulesTest : public CMainFrameTest
{
protected:
    void SetUp() override
    {
        CMainFrameTest::SetUp();
        m_node.ConnectionType = SENSOR_CONNECTION_DRIVER;
        m_node.SensorHandle = SENSOR;
    }
    HvZOR::CMessageStorage& Errors() { return m_frame->GetMessageStore(CUIMainFrame::STORE_SENSOR_ERRORS); }
    void ReportError(int sensor) { Errors().AddMessage(HvZOR::SMessageInfo(SOME_ERROR, sensor, "e", "e", 0)); }
    static wxCommandEvent Notice(int sensor, bool raised)
    {
        wxCommandEvent notice(wxEVT_BUTTON, NOTIFY_WINDOW_SENSOR_ERROR);
        notice.SetInt(sensor);
        notice.SetExtraLong(raised ? 1 : 0);
        return notice;
    }
    bool Stale(const CStaleValueSources& sources, int source = 0)
    {
        return sources.IsStale(source, m_frame, &m_node);
    }

    CChannelNode m_node;
};
} // namespace

TEST_F(StaleValuesRulesTest, ASourceIsStaleFromItsSensorsErrorNoticeUntilItsNextResult)
{
    CStaleValueSources sources;
    // A new window's values wait for their first result.
    EXPECT_FALSE(Stale(sources));
    ReportError(SENSOR);
    EXPECT_TRUE(Stale(sources));

    // A result while the error is still listed: the sensor is heard.
    EXPECT_TRUE(sources.NoteResult(0));
    EXPECT_FALSE(sources.NoteResult(0));
    EXPECT_FALSE(Stale(sources));

    // Notices of another sensor, or of an error that went, change nothing.
    EXPECT_FALSE(sources.OnErrorNotice(Notice(OTHER_SENSOR, true), 0, &m_node));
    EXPECT_TRUE(sources.OnErrorNotice(Notice(SENSOR, false), 0, &m_node));
    EXPECT_FALSE(Stale(sources));

    // A new error of the sensor: stale until the next result, and only the
    // sources of that sensor.
    EXPECT_TRUE(sources.OnErrorNotice(Notice(SENSOR, true), 0, &m_node));
    sources.NoteResult(1);
    EXPECT_TRUE(Stale(sources));
    EXPECT_FALSE(Stale(sources, 1));
    EXPECT_TRUE(sources.NoteResult(0));
    EXPECT_FALSE(Stale(sources));

    // Once the error went, values that wait for a result are no longer stale.
    sources.OnErrorNotice(Notice(SENSOR, true), 0, &m_node);
    Errors().RemoveAllSensorMessages(SENSOR);
    EXPECT_FALSE(Stale(sources));

    // A channel whose sensor is gone shows stale values; sources out of range
    // are never stale.
    EXPECT_TRUE(sources.IsStale(0, m_frame, nullptr));
    EXPECT_FALSE(sources.IsStale(CStaleValueSources::SOURCE_COUNT, m_frame, nullptr));
    EXPECT_FALSE(sources.NoteResult(-1));
}

TEST_F(StaleValuesRulesTest, InErrorIsAListedErrorOrAMeasuringSensorThatDoesNotAnswer)
{
    struct SCase
    {
        const char* name;
        int listedFor;
        bool running;
        bool notAnswering;
        bool inError;
    };
    const SCase cases[] = {
        {"nothing", 0, true, false, false},
        {"an error of the sensor", SENSOR, false, false, true},
        {"an error of another sensor", OTHER_SENSOR, true, false, false},
        {"a measuring sensor that does not answer", 0, true, true, true},
        // The flag of a stopped sensor is left from its last run.
        {"a stopped sensor that did not answer", 0, false, true, false},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.name);
        Errors().RemoveAllSensorMessages(SENSOR);
        Errors().RemoveAllSensorMessages(OTHER_SENSOR);
        if (row.listedFor != 0)
            ReportError(row.listedFor);
        m_node.RunState.Running = row.running;
        m_node.RunState.NotAnswering = row.notAnswering;
        EXPECT_EQ(IsSensorInError(*m_frame, m_node), row.inError);
    }
}
