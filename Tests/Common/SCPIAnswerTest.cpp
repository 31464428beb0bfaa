// How one answer of the driver is applied to a channel node.
#include "ChannelList.h"

#include "FakeSensorDriverPort.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Holds one fake driver and one channel node per test. Answers applied within a test add up in the
// node's table and in the driver's counters, so the expected counts are running totals.
class SCPIAnswerTest : public ::testing::Test
{
protected:
    // Applies the answer as the set-up loop does.
    void Apply(const HvTest::SFakeAnswer& fake, uint32_t* masks = nullptr, char* text = nullptr)
    {
        // The order matters: GetData takes the queued answer and fills in its kind, group and
        // parameter, and only then can UpdateSCPICmdFlgs choose by the kind what to fetch through
        // the driver pointer. A failed assertion leaves Apply, not the calling test.
        m_driver.Queue(fake);
        SSCPIAnswerRecord answer;
        answer.Driver = &m_driver;
        answer.Node = &m_node;
        answer.GroupMasks = masks;
        answer.Text = text;
        ASSERT_EQ(m_driver.GetData(1, &answer.Kind, &answer.Group, &answer.Param), 0u);
        UpdateSCPICmdFlgs(answer);
    }

    // What the three values mean depends on the kind: for kind 8 they are default, maximum and
    // minimum, for kind 1 the first two are default and choice mask, and kinds 6 and 9 carry just
    // a current value.
    static HvTest::SFakeAnswer Answer(int kind, int group, int param, double a = 0, double b = 0, double c = 0)
    {
        HvTest::SFakeAnswer answer;
        answer.kind = kind;
        answer.group = group;
        answer.param = param;
        answer.values[0] = a;
        answer.values[1] = b;
        answer.values[2] = c;
        return answer;
    }

    HvTest::CFakeSensorDriverPort m_driver;
    CChannelNode m_node;
};
} // namespace

TEST_F(SCPIAnswerTest, ValueAnswersFillTheParameterTable)
{
    Apply(Answer(1, 3, 10, 1, 0x3F, 0));
    Apply(Answer(5, 3, 9, 5e7, 1.8e10, 1e6));
    Apply(Answer(8, 3, 1, 4, 65536, 1));
    Apply(Answer(9, 4, 2, 12));
    Apply(Answer(6, 8, 5, 1e-10));

    const CSensorParamEntry choice = m_node.ParamTable.GetEntry(3, 10);
    EXPECT_EQ(choice.m_kind, SENSOR_PARAM_ENUM);
    EXPECT_EQ(choice.m_choiceMask, 0x3Fu);
    EXPECT_DOUBLE_EQ(choice.m_default, 1.0);
    const CSensorParamEntry frequency = m_node.ParamTable.GetEntry(3, 9);
    EXPECT_EQ(frequency.m_kind, SENSOR_PARAM_REAL_RANGE);
    EXPECT_FLOAT_EQ(static_cast<float>(frequency.m_maximum), 1.8e10f);
    EXPECT_DOUBLE_EQ(frequency.m_minimum, 1e6);
    const CSensorParamEntry count = m_node.ParamTable.GetEntry(3, 1);
    EXPECT_EQ(count.m_kind, SENSOR_PARAM_INT_RANGE);
    EXPECT_DOUBLE_EQ(count.m_default, 4.0);
    EXPECT_DOUBLE_EQ(count.m_maximum, 65536.0);
    EXPECT_DOUBLE_EQ(m_node.ParamTable.GetEntry(4, 2).m_currentValue, 12.0);
    EXPECT_FLOAT_EQ(static_cast<float>(m_node.ParamTable.GetEntry(8, 5).m_currentValue), 1e-10f);
}

TEST_F(SCPIAnswerTest, GroupMasksGoToTheArrayOnlyForGroupsOfTheTable)
{
    uint32_t masks[SENSOR_PARAM_GROUP_COUNT] = {};
    // The group number is the array index. Groups 200 and -1 must be refused rather than pulled
    // back to a nearby index, which the check of element 199 would reveal. Group 4 is a usable
    // group, but without an array its mask has nowhere to go.
    Apply(Answer(3, 3, 0, 0x73FFFBFF), masks);
    Apply(Answer(3, 200, 0, 0xFF), masks);
    Apply(Answer(3, -1, 0, 0xFF), masks);
    Apply(Answer(3, 4, 0, 0xF)); // no array
    EXPECT_EQ(masks[3], 0x73FFFBFFu);
    EXPECT_EQ(masks[4], 0u);
    EXPECT_EQ(masks[199], 0u);
}

TEST_F(SCPIAnswerTest, AnswersTheDriverCannotDeliverChangeNothing)
{
    m_node.ParamTable.SetNumericRange(3, 9, SENSOR_PARAM_REAL_RANGE, 1.0f, 2.0f, 0.5f);
    // GetData still succeeds here; it is the getter for the values that reports the error. If its
    // status were ignored, the zeros would replace the maximum of 2.0 set above.
    HvTest::SFakeAnswer failed = Answer(5, 3, 9, 0, 0, 0);
    failed.getterStatus = 0xC0000024u;
    Apply(failed);
    EXPECT_DOUBLE_EQ(m_node.ParamTable.GetEntry(3, 9).m_maximum, 2.0);
}

TEST_F(SCPIAnswerTest, UnreadKindsAreDiscardedAndUnknownKindsLeftAlone)
{
    // These five kinds are taken off the driver without reading their values. Kind 12 is neither
    // read nor discarded, so the count stays at 5.
    for (int kind : {0, 2, 4, 7, 11})
        Apply(Answer(kind, 1, 1));
    EXPECT_EQ(m_driver.DiscardCount(), 5);
    Apply(Answer(12, 1, 1));
    EXPECT_EQ(m_driver.DiscardCount(), 5);
    EXPECT_EQ(m_driver.ReadCount(), 0);
}

TEST_F(SCPIAnswerTest, TextAnswersAreCutTo1279Characters)
{
    char text[TextAnswerSize];
    HvTest::SFakeAnswer answer = Answer(10, 0, 0);
    answer.text = std::string(3000, 'a');
    Apply(answer, nullptr, text);
    EXPECT_EQ(std::string(text), std::string(1279, 'a'));

    answer.text = "Type:KYL-18P";
    Apply(answer, nullptr, text);
    EXPECT_STREQ(text, "Type:KYL-18P");

    // An empty text still has to overwrite the buffer, or the previous answer would remain in it.
    // It is the only one of the three answers that ends in a discard.
    answer.text.clear();
    Apply(answer, nullptr, text);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(m_driver.DiscardCount(), 1);
}

TEST_F(SCPIAnswerTest, ADriverLengthIsCappedBeforeAnythingIsRead)
{
    char text[TextAnswerSize];
    HvTest::SFakeAnswer answer = Answer(10, 0, 0);
    // The percent signs must arrive unchanged, so the text has to be copied as data and not used
    // as a format.
    answer.text = "%s%s%n short";
    answer.reportedLength = 0x7FFFFFFF;
    Apply(answer, nullptr, text);
    EXPECT_STREQ(text, "%s%s%n short");
    ASSERT_EQ(m_driver.StringSizes().size(), 1u);
    // The size requested from the driver is limited by the buffer, whatever length was reported.
    EXPECT_EQ(m_driver.StringSizes()[0], TextAnswerSize);

    // A negative length gives an empty text; taken as an unsigned number it would be huge.
    answer.reportedLength = -5;
    Apply(answer, nullptr, text);
    EXPECT_STREQ(text, "");
}
