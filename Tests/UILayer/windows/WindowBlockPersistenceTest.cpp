// The measurement, math, statistics and display elements of a window block
// as the task file writes and reads them, without a window: entities saved
// into elements and loaded into fresh ones, bound to the channels of a
// stand-in main window.
#include "ConfigPersistence.h"
#include "ContAvgTaskFilePara.h"
#include "DisplayConfigPersistence.h"
#include "TimeslotDiagConfigEntity.h"

#include "TaskFileTestHost.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <climits>
#include <string>

namespace
{
// Entry 30 of a group counts from one, so it is bit 29 of that group's mask. SetUp puts it into
// group 3 of sensor A alone. Without it a stored measurand type is not honoured: type 2 loads as
// "Peak" on A but as "Average" on B.
constexpr uint32_t MeasurandChoiceBit = 1u << 29; // entry (3,30)

// Gives each test a fresh host with two connected sensors that differ on purpose. A has the
// measurand choice and the statistics function, B is given neither, so a test can tell a value
// refused for lack of a capability from one that is simply wrong. Tests either save entities into
// elements and load those, or hand XML text to Parse to reach input that the writer would not
// produce.
class CWindowBlockPersistenceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The serial number and the type come back joined as "100001,KYL-18P" in the stored
        // channel text, so the XML literals in the tests must match these arguments. "A" is the
        // channel name that the entities hold in memory.
        m_a = m_host.AddConnectedSensor("KYL-18P", "100001", "A");
        m_b = m_host.AddConnectedSensor("KYL-40C", "200002", "B");
        uint32_t masks[SENSOR_PARAM_GROUP_COUNT] = {};
        masks[3] = MeasurandChoiceBit;
        m_a->ParamTable.SetGroupMasks(masks, SENSOR_PARAM_GROUP_COUNT);
        m_a->MeasFunctionFlags[MEAS_FUNCTION_STATISTICS] = true;
    }

    // Parses a block's XML; the element named `name` inside it.
    const TiXmlElement* Parse(const std::string& xml, const char* name = nullptr)
    {
        // TinyXML's Parse appends to what the document already holds. Without the Clear, a second
        // call in a loop over cases would still find the first case's root. It also means that
        // pointers from an earlier call end here.
        m_document.Clear();
        m_document.Parse(xml.c_str());
        const TiXmlElement* root = m_document.FirstChildElement();
        // Text without a root element gives null, with or without a name. The callers dereference
        // the result unchecked, so their XML has to be well formed.
        return name && root ? root->FirstChildElement(name) : root;
    }

    // Wraps the two fragments into one block and loads them as window 0 into a default set. Both
    // elements are present even when a fragment is empty. The check inside is an EXPECT because an
    // ASSERT returns without a value, which a function returning the set cannot do.
    CUIContinuousNumericalEntitySet LoadNumeric(const std::string& measurementPara,
                                                const std::string& mathDialogPara = std::string())
    {
        CUIContinuousNumericalEntitySet entities;
        Parse("<B><MeasurementPara>" + measurementPara + "</MeasurementPara><MathDialogPara>" + mathDialogPara +
              "</MathDialogPara></B>");
        const TiXmlElement* block = m_document.FirstChildElement();
        CConfigPersistence loading(*block->FirstChildElement("MeasurementPara"),
                                   block->FirstChildElement("MathDialogPara"), &m_host.channels);
        EXPECT_TRUE(loading.ExchangeNumericConfig(entities, 0));
        return entities;
    }

    // The channel tree that the loaders search belongs to the host, which is built anew for each
    // test. The two node pointers below are borrowed from it and are not deleted here.
    HvTest::CTaskFileTestHost m_host;
    CChannelNode* m_a = nullptr;
    CChannelNode* m_b = nullptr;
    // A member, not a local of Parse, because the element pointers handed out point into this tree
    // and must outlive the call.
    TiXmlDocument m_document;
};

// Builds one measurement that asks to be viewed and selected, so a test that finds both flags
// false knows the loader cleared them. The element is just called "M": loading goes by position
// among the children, not by the names that saving writes. Extra elements follow the channel.
std::string Meas(const std::string& channel, const std::string& extra = std::string())
{
    return "<M><View>1</View><SelectedChannel>" + channel + "</SelectedChannel><IsSelected>1</IsSelected>" + extra +
           "</M>";
}
} // namespace

// Sends a numeric set through save and load, with a channel renamed in between. Entity 0 carries a
// distinct value in nearly each field, entity 1 proves a second sensor, and entity 2 names a
// channel that the host does not have.
TEST_F(CWindowBlockPersistenceTest, NumericEntitiesComeBackBoundToTheSameSensors)
{
    CUIContinuousNumericalEntitySet saved;
    CUIContinuousNumericalMeasDlgEntity& first = saved.MeasEntities[0];
    first.View = true;
    first.IsSelected = true;
    first.SelectedChannel = wxS("A");
    first.SetMeasurand(wxS("Peak"));
    // The type has to agree with the name set above it, since loading takes the measurand from the
    // type: 0 gives "Average", 1 "Random" and 2 "Peak".
    first.MeasurandType = 2;
    first.AveragingCount = 64;
    first.AbsUnit = wxS("W");
    first.AbsUnitIndex = 0;
    first.Resolution = 4;
    first.FirstAux = wxS("Max");
    first.SecondAux = wxString();
    first.ThirdAux = wxS("Count");
    first.Color = wxColour(12, 34, 56);
    // The last of the custom colours, so a loop that stops one short on either side would show up
    // here.
    first.CustomColours[15] = wxColour(1, 2, 3);
    // The unit decides which limit is set: "W" fills the absolute value and "1" the relative one.
    // Only the upper limit is switched on below, which lets the checks after loading tell the
    // stored value from the on state.
    first.Limits.SetUpperLimit(0.02, wxS("W"));
    first.Limits.SetLowerLimit(0.5, wxS("1"));
    first.Limits.SetUpperLimitOn(true);
    first.Limits.SetWarningBeep(true);
    CUIContinuousNumericalMeasDlgEntity& second = saved.MeasEntities[1];
    second.View = true;
    second.IsSelected = true;
    second.SelectedChannel = wxS("B");
    second.SetMeasurand(wxS("Average"));
    saved.MeasEntities[2].SelectedChannel = wxS("Gone");
    CUIContinuousNumericalMathDlgEntity& math = saved.MathEntities[0];
    math.View = true;
    math.Enabled = true;
    math.Feed1 = wxS("Meas 1");
    math.Feed2 = wxS("Meas 2");
    math.Operation = CUIBaseMathDlgEntity::OPERATION_DIFF;
    math.MathResolution = 2;
    math.SecondAux = wxS("Freq (Feed 2)");
    math.Color = *wxRED;

    TiXmlElement block("MeasWindow1");
    // LinkEndChild passes ownership to the block, which deletes both children when it leaves
    // scope. They are therefore made with new and have no delete here.
    TiXmlElement* measurementPara = new TiXmlElement("MeasurementPara");
    TiXmlElement* mathDialogPara = new TiXmlElement("MathDialogPara");
    block.LinkEndChild(measurementPara);
    block.LinkEndChild(mathDialogPara);
    // Passing the math element by reference selects saving. The loader further down gets the same
    // measurement element but a pointer to the math element, and that selects loading. The return
    // value tells the direction too: false after saving, true after loading.
    CConfigPersistence saving(*measurementPara, *mathDialogPara, &m_host.channels);
    EXPECT_FALSE(saving.ExchangeNumericConfig(saved, 0));

    const TiXmlElement* written = measurementPara->FirstChildElement("MeasContAvg0");
    ASSERT_TRUE(written);
    // The sensor's serial number and type are stored, not the channel name "A". That is what
    // allows the binding to survive the renaming below.
    EXPECT_STREQ("100001,KYL-18P", written->FirstChildElement("SelectedChannel")->GetText());
    EXPECT_STREQ("None", measurementPara->FirstChildElement("MeasContAvg2")->FirstChildElement("SelectedChannel")->GetText());
    // Math result 3 was not touched, yet it has an element. Each position is written, which
    // loading relies on because it assigns the elements by order.
    EXPECT_TRUE(mathDialogPara->FirstChildElement("MeasContAvgMath3"));
    EXPECT_FALSE(written->FirstChildElement("SecondAux")); // empty texts are not written
    // The custom colours are attributes of the Color element, in index order with two-digit
    // numbers, so the last attribute has to be number 15.
    EXPECT_STREQ("CustomColor15", written->FirstChildElement("Color")->LastAttribute()->Name());

    // The channel is renamed meanwhile: the sensor decides the binding.
    m_a->Settings.ChannelName.Set("Renamed");
    CUIContinuousNumericalEntitySet loaded;
    CConfigPersistence loading(*measurementPara, mathDialogPara, &m_host.channels);
    EXPECT_TRUE(loading.ExchangeNumericConfig(loaded, 0));

    const CUIContinuousNumericalMeasDlgEntity& back = loaded.MeasEntities[0];
    EXPECT_EQ(wxS("Renamed"), back.SelectedChannel);
    EXPECT_TRUE(back.View && back.IsSelected);
    EXPECT_EQ(wxS("Peak"), back.Measurand);
    EXPECT_EQ(2, back.MeasurandType);
    EXPECT_EQ(64, back.AveragingCount);
    EXPECT_EQ(wxS("W"), back.AbsUnit);
    EXPECT_EQ(4, back.Resolution);
    EXPECT_EQ(wxS("Max"), back.FirstAux);
    EXPECT_EQ(wxS("StDev"), back.SecondAux); // missing: the default, normalised
    EXPECT_EQ(wxS("Count"), back.ThirdAux);
    EXPECT_EQ(wxColour(12, 34, 56), back.Color);
    EXPECT_EQ(wxColour(1, 2, 3), back.CustomColours[15]);
    double upperAbs = 0.0;
    double lowerRel = 0.0;
    // The getters return whether the limit is switched on, and they fill in the value in either
    // case. The lower limit is off, so its call returns false while still handing out 0.5. A null
    // pointer skips the value that is not wanted.
    EXPECT_TRUE(back.Limits.GetUpperLimits(&upperAbs, nullptr));
    EXPECT_FALSE(back.Limits.GetLowerLimits(nullptr, &lowerRel));
    EXPECT_DOUBLE_EQ(0.02, upperAbs);
    EXPECT_DOUBLE_EQ(0.5, lowerRel);
    EXPECT_TRUE(back.Limits.GetWarningBeep());
    EXPECT_EQ(wxS("B"), loaded.MeasEntities[1].SelectedChannel);
    EXPECT_EQ(wxS("None"), loaded.MeasEntities[2].SelectedChannel);

    const CUIContinuousNumericalMathDlgEntity& mathBack = loaded.MathEntities[0];
    EXPECT_TRUE(mathBack.View && mathBack.Enabled);
    EXPECT_EQ(wxS("Meas 2"), mathBack.Feed2);
    EXPECT_EQ(CUIBaseMathDlgEntity::OPERATION_DIFF, mathBack.Operation);
    EXPECT_EQ(2, mathBack.MathResolution);
    EXPECT_EQ(wxS("Freq (Feed 2)"), mathBack.SecondAux);
    EXPECT_EQ(*wxRED, mathBack.Color);
}

// A repeat is judged by channel and measurand together. Entries 0 and 1 are both A with "Average",
// and the differing averaging count of 8 does not make the second one distinct, so it loses its
// channel and both flags. Entry 2 is A with type 2, "Peak", and stays. Entry 3 is another sensor
// and is not affected by the gap before it.
TEST_F(CWindowBlockPersistenceTest, ASecondMeasurementOnTheFirstsChannelAndMeasurandLoadsUnbound)
{
    const CUIContinuousNumericalEntitySet loaded =
        LoadNumeric(Meas("100001,KYL-18P") + Meas("100001,KYL-18P", "<AveragingCount>8</AveragingCount>") +
                    Meas("100001,KYL-18P", "<MeasurandType>2</MeasurandType>") + Meas("200002,KYL-40C"));
    EXPECT_EQ(wxS("A"), loaded.MeasEntities[0].SelectedChannel);
    const CUIContinuousNumericalMeasDlgEntity& repeated = loaded.MeasEntities[1];
    EXPECT_EQ(wxS("None"), repeated.SelectedChannel);
    EXPECT_FALSE(repeated.View);
    EXPECT_FALSE(repeated.IsSelected);
    // Another measurand of the same channel stays.
    EXPECT_EQ(wxS("A"), loaded.MeasEntities[2].SelectedChannel);
    EXPECT_EQ(wxS("Peak"), loaded.MeasEntities[2].Measurand);
    EXPECT_EQ(wxS("B"), loaded.MeasEntities[3].SelectedChannel);
}

// Feeds one measurement at a time with values that are missing, out of range or unknown, and
// compares the complete set of checked fields, so a correction to one field that disturbs another
// is noticed.
TEST_F(CWindowBlockPersistenceTest, MeasurementValuesAreCheckedAndNormalised)
{
    struct SCase
    {
        const char* Extra;
        const char* Channel;
        int Resolution;
        // Expected texts after normalising. A missing first text gives "Freq", while "None" and
        // the unknown "Bogus" both give an empty one. Longer spellings are shortened: "Standard
        // Deviation" becomes "StDev" and "Num" becomes "Count".
        const char* Aux[3];
        const char* Measurand;
        int AveragingCount;
    };
    // Resolutions 7 and 0 both fall back to 3, whereas 2 is kept. An averaging count of -5 is
    // raised to 1, but a missing one gives 1024. Measurand type 7 is unknown and ends as
    // "Average", as does type 2 on sensor B; the channel stays bound in both cases.
    const SCase cases[] = {
        {"<Resolution>7</Resolution>", "100001,KYL-18P", 3, {"Freq", "StDev", "Avg Count"}, "Average", 1024},
        {"<Resolution>0</Resolution><FirstAux>None</FirstAux><SecondAux>Standard Deviation</SecondAux>"
         "<ThirdAux>Num</ThirdAux>",
         "100001,KYL-18P", 3, {"", "StDev", "Count"}, "Average", 1024},
        {"<FirstAux>Bogus</FirstAux><AveragingCount>-5</AveragingCount>", "100001,KYL-18P", 3,
         {"", "StDev", "Avg Count"}, "Average", 1},
        // Sensor B offers no measurand choice.
        {"<MeasurandType>2</MeasurandType><Resolution>2</Resolution>", "200002,KYL-40C", 2,
         {"Freq", "StDev", "Avg Count"}, "Average", 1024},
        {"<MeasurandType>1</MeasurandType>", "100001,KYL-18P", 3, {"Freq", "StDev", "Avg Count"}, "Random", 1024},
        {"<MeasurandType>7</MeasurandType>", "100001,KYL-18P", 3, {"Freq", "StDev", "Avg Count"}, "Average", 1024},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.Extra);
        // The entity is copied because the set returned by LoadNumeric is a temporary that is gone
        // after this statement.
        const CUIContinuousNumericalMeasDlgEntity entity = LoadNumeric(Meas(c.Channel, c.Extra)).MeasEntities[0];
        // Rules out that the values below come from an unbound measurement, which is reset in its
        // own way.
        EXPECT_NE(wxS("None"), entity.SelectedChannel);
        EXPECT_EQ(c.Resolution, entity.Resolution);
        EXPECT_EQ(wxString::FromUTF8(c.Aux[0]), entity.FirstAux);
        EXPECT_EQ(wxString::FromUTF8(c.Aux[1]), entity.SecondAux);
        EXPECT_EQ(wxString::FromUTF8(c.Aux[2]), entity.ThirdAux);
        EXPECT_EQ(wxString::FromUTF8(c.Measurand), entity.Measurand);
        EXPECT_EQ(c.AveragingCount, entity.AveragingCount);
    }
}

// A frequency belongs to one feed, so plain "Freq" is completed to "Freq (Feed 1)", and "Avg
// Count", which a measurement may use, becomes "Count" here. "Min" is valid as it stands.
// Resolution 9 falls back to 3, and the operation "Sum" is not recognised and gives
// OPERATION_NONE.
TEST_F(CWindowBlockPersistenceTest, MathAuxNamesFollowTheFeeds)
{
    const CUIContinuousNumericalEntitySet loaded = LoadNumeric(
        "", "<X><FirstAux>Min</FirstAux><SecondAux>Freq</SecondAux><ThirdAux>Avg Count</ThirdAux>"
            "<MathResolution>9</MathResolution><Operation>Sum</Operation></X>");
    const CUIContinuousNumericalMathDlgEntity& math = loaded.MathEntities[0];
    EXPECT_EQ(wxS("Min"), math.FirstAux);
    EXPECT_EQ(wxS("Freq (Feed 1)"), math.SecondAux);
    EXPECT_EQ(wxS("Count"), math.ThirdAux);
    EXPECT_EQ(3, math.MathResolution);
    EXPECT_EQ(CUIBaseMathDlgEntity::OPERATION_NONE, math.Operation);
}

// Four ways to end without a channel are covered at once: an unknown serial number, the text
// "None", and two positions with no element. All four must leave the entity in the same state.
TEST_F(CWindowBlockPersistenceTest, AMeasurementThatCannotBeBoundKeepsItsValuesButNotItsChannel)
{
    CUIContinuousNumericalEntitySet entities;
    // Each entity starts bound, visible and filled with unusual values, so the checks can show
    // field by field what loading resets and what it leaves alone.
    for (CUIContinuousNumericalMeasDlgEntity& entity : entities.MeasEntities)
    {
        entity.View = true;
        entity.IsSelected = true;
        entity.SelectedChannel = wxS("A");
        entity.SetMeasurand(wxS("Peak"));
        entity.MeasurandType = 2;
        entity.AveragingCount = 77;
        entity.AbsUnit = wxS("dBuV");
        entity.Limits.SetWarningBeep(true);
        entity.Limits.SetUpperLimit(0.5, wxS("W"));
    }
    // The block has only one math element, so result 3 gets none. It must lose its View flag but
    // keep the resolution of 1.
    entities.MathEntities[3].View = true;
    entities.MathEntities[3].MathResolution = 1;
    // Unknown sensor, "None", and two measurements the block does not have;
    // math results 2 to 4 missing too.
    Parse("<B><MeasurementPara>" + Meas("999999,KYL-18P") + Meas("None") +
          "</MeasurementPara><MathDialogPara><X><View>1</View></X></MathDialogPara></B>");
    const TiXmlElement* block = m_document.FirstChildElement();
    CConfigPersistence loading(*block->FirstChildElement("MeasurementPara"), block->FirstChildElement("MathDialogPara"),
                               &m_host.channels);
    EXPECT_TRUE(loading.ExchangeNumericConfig(entities, 0));
    for (const CUIContinuousNumericalMeasDlgEntity& entity : entities.MeasEntities)
    {
        EXPECT_EQ(wxS("None"), entity.SelectedChannel);
        EXPECT_FALSE(entity.View || entity.IsSelected);
        EXPECT_EQ(wxS("Average"), entity.Measurand);
        EXPECT_EQ(0, entity.MeasurandType);
        EXPECT_FALSE(entity.Limits.GetWarningBeep());
        // From here on the values are the ones set before loading. The reset covers the channel,
        // both flags, the measurand with its type and the warning beep, but not the averaging
        // count, the unit or the limit value.
        EXPECT_EQ(77, entity.AveragingCount);
        EXPECT_EQ(wxS("dBuV"), entity.AbsUnit);
        double upper = 0.0;
        // The return value only tells whether the limit is on, which does not matter here.
        // Starting from 0.0 shows that 0.5 really came from the entity.
        entity.Limits.GetUpperLimits(&upper, nullptr);
        EXPECT_DOUBLE_EQ(0.5, upper);
    }
    EXPECT_TRUE(entities.MathEntities[0].View);
    EXPECT_FALSE(entities.MathEntities[3].View);
    EXPECT_EQ(1, entities.MathEntities[3].MathResolution);
}

// Starts with all custom colours green and loads an element with three attributes. Slots 0 to 2
// are replaced, and the others, checked at 3 and 15, stay green.
TEST_F(CWindowBlockPersistenceTest, AColourTakesOnlyTheCustomColoursItCarries)
{
    CUIContinuousNumericalEntitySet entities;
    for (wxColour& colour : entities.MeasEntities[0].CustomColours)
        colour = *wxGREEN;
    // The third attribute is deliberately not called CustomColor02. Its white still lands in slot
    // 2, because the attributes are taken in order and their names are ignored. The element's text
    // is the main colour.
    const std::string colour = "<Color CustomColor00=\"red\" CustomColor01=\"blue\" Other=\"white\">rgb(1, 2, 3)</Color>";
    Parse("<B><MeasurementPara>" + Meas("100001,KYL-18P", colour) + "</MeasurementPara></B>");
    CConfigPersistence loading(*m_document.FirstChildElement()->FirstChildElement("MeasurementPara"), nullptr,
                               &m_host.channels);
    loading.ExchangeNumericConfig(entities, 0);
    const CUIContinuousNumericalMeasDlgEntity& entity = entities.MeasEntities[0];
    EXPECT_EQ(wxColour(1, 2, 3), entity.Color);
    EXPECT_EQ(*wxRED, entity.CustomColours[0]);
    EXPECT_EQ(*wxBLUE, entity.CustomColours[1]);
    EXPECT_EQ(*wxWHITE, entity.CustomColours[2]);
    EXPECT_EQ(*wxGREEN, entity.CustomColours[3]);
    EXPECT_EQ(*wxGREEN, entity.CustomColours[15]);
}

// Round trip of the statistics elements. Only the first channel can be bound again: the second
// sensor lacks the function, the third entry repeats the first one's channel, and the fourth was
// never given one.
TEST_F(CWindowBlockPersistenceTest, StatisticsChannelsNeedTheStatisticsFunction)
{
    CUIStatisticMeasEntityContainer saved;
    saved.ChannelEntities[0].View = true;
    saved.ChannelEntities[0].SelectedChannel = wxS("A");
    saved.ChannelEntities[0].Colour = wxColour(9, 8, 7);
    saved.ChannelEntities[0].XMarkerEnabled = true;
    saved.ChannelEntities[1].View = true;
    saved.ChannelEntities[1].SelectedChannel = wxS("B"); // no statistics function
    saved.ChannelEntities[2].View = true;
    saved.ChannelEntities[2].SelectedChannel = wxS("A"); // repeats channel 1
    saved.Awgn.Colour = wxColour(200, 100, 50);
    saved.Awgn.RefCurveEnabled = true;
    saved.SensorParams.Aquisition.SetGateNumber(3);
    saved.SensorParams.Aquisition.SetTotalSamples(5e6);
    saved.SensorParams.DistFunc = 4;

    TiXmlElement measurementPara("MeasurementPara");
    TiXmlElement mathDialogPara("MathDialogPara");
    CConfigPersistence saving(measurementPara, mathDialogPara, &m_host.channels);
    EXPECT_FALSE(saving.ExchangeStatisticsConfig(saved));
    EXPECT_TRUE(measurementPara.FirstChildElement("MeasStat3"));
    // Statistics windows have no math results, so saving must leave that element without children.
    // Loading accordingly gets a null pointer for it.
    EXPECT_FALSE(mathDialogPara.FirstChildElement());

    CUIStatisticMeasEntityContainer loaded;
    // Set beforehand to prove that an unbound entry is not given the colour from its element.
    loaded.ChannelEntities[1].Colour = wxColour(1, 1, 1);
    CConfigPersistence loading(measurementPara, nullptr, &m_host.channels);
    EXPECT_TRUE(loading.ExchangeStatisticsConfig(loaded));
    EXPECT_EQ(wxS("A"), loaded.ChannelEntities[0].SelectedChannel);
    EXPECT_TRUE(loaded.ChannelEntities[0].View && loaded.ChannelEntities[0].IsSelected);
    EXPECT_TRUE(loaded.ChannelEntities[0].XMarkerEnabled);
    EXPECT_EQ(wxColour(9, 8, 7), loaded.ChannelEntities[0].Colour);
    // Entries 1 and 2 were saved with View on, so finding it off shows that losing the channel
    // clears the flag as well.
    for (int i : {1, 2, 3})
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(wxS("None"), loaded.ChannelEntities[i].SelectedChannel);
        EXPECT_FALSE(loaded.ChannelEntities[i].View || loaded.ChannelEntities[i].IsSelected);
    }
    EXPECT_EQ(wxColour(1, 1, 1), loaded.ChannelEntities[1].Colour); // unbound keeps its colour
    EXPECT_EQ(wxColour(200, 100, 50), loaded.Awgn.Colour);
    EXPECT_TRUE(loaded.Awgn.RefCurveEnabled);
    EXPECT_EQ(3, loaded.SensorParams.Aquisition.GetGateNumber());
    EXPECT_DOUBLE_EQ(5e6, loaded.SensorParams.Aquisition.GetTotalSamples());
    EXPECT_EQ(4, loaded.SensorParams.DistFunc);
}

// Checks the values shared by all statistics channels, each starting from a default container, so
// an expected value that the XML does not explain is the default: gate 1, 100000 samples and
// function 0.
TEST_F(CWindowBlockPersistenceTest, StatisticsCommonValuesAreBroughtIntoRange)
{
    struct SCase
    {
        const char* Xml;
        int Gate;
        double Samples;
        int DistFunc;
    };
    // The gate is clamped to 0..4, so 9 becomes 4 and -1 becomes 0. A sample count of 0 is raised
    // to 1, but "nan" is no number to clamp and leaves 100000. Function 5 is unknown and gives 0
    // instead of the nearest valid one, while 3 is kept.
    const SCase cases[] = {
        {"<GateNumber>9</GateNumber>", 4, 100000.0, 0},
        {"<GateNumber>-1</GateNumber><TotalSamples>0</TotalSamples><DistFunc>5</DistFunc>", 0, 1.0, 0},
        {"<TotalSamples>nan</TotalSamples><DistFunc>3</DistFunc>", 1, 100000.0, 3},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.Xml);
        const TiXmlElement* measurementPara = Parse(std::string("<MeasurementPara>") + c.Xml + "</MeasurementPara>");
        CUIStatisticMeasEntityContainer loaded;
        CConfigPersistence(*measurementPara, nullptr, &m_host.channels).ExchangeStatisticsConfig(loaded);
        EXPECT_EQ(c.Gate, loaded.SensorParams.Aquisition.GetGateNumber());
        EXPECT_DOUBLE_EQ(c.Samples, loaded.SensorParams.Aquisition.GetTotalSamples());
        EXPECT_EQ(c.DistFunc, loaded.SensorParams.DistFunc);
    }
}

// The settings are split over two elements: the display entity goes into DisplayConfigPara and the
// window state directly into the block around it. Both must therefore be handed over for saving
// and for loading.
TEST_F(CWindowBlockPersistenceTest, NumericDisplayAndStateComeBack)
{
    CUIContinuousNumericalDisplayDlgEntity display;
    display.BkgndColor = wxColour(10, 20, 30);
    display.CustomColours[3] = wxColour(4, 5, 6);
    display.FontStyle = 93;
    display.FontSize = 12;
    // The letter outside ASCII shows that the text survives the conversion to the file's encoding
    // and back.
    display.WindowName = wxS("Bench ä");
    NumericWindowState state;
    state.ControlsHidden = false;
    state.GateNumber = 3;
    state.Ranges[0] = {-30.0, 20.0, wxS("dBm")};
    state.Ranges[3] = {0.001, 0.25, wxS("W")};

    TiXmlElement block("MeasWindow1");
    TiXmlElement* displayPara = new TiXmlElement("DisplayConfigPara");
    block.LinkEndChild(displayPara);
    CDisplayConfigPersistence saving(*displayPara, block);
    EXPECT_FALSE(saving.ExchangeNumericDisplayConfig(display, state));
    // Element names count from 1, so LeftRightPara1 belongs to Ranges[0]. Both ends share one text
    // with six decimals each, and the unit goes into an attribute.
    const TiXmlElement* range = block.FirstChildElement("LeftRightPara1");
    ASSERT_TRUE(range);
    EXPECT_STREQ("-30.000000,20.000000", range->GetText());
    EXPECT_STREQ("dBm", range->Attribute("StrUnit"));

    CUIContinuousNumericalDisplayDlgEntity displayBack;
    NumericWindowState stateBack;
    // The elements were created non-const, and constness alone selects loading here. Without the
    // casts this would be a second saving object and would overwrite the elements with the
    // defaults.
    CDisplayConfigPersistence loading(static_cast<const TiXmlElement&>(*displayPara),
                                      static_cast<const TiXmlElement&>(block));
    EXPECT_TRUE(loading.ExchangeNumericDisplayConfig(displayBack, stateBack));
    EXPECT_EQ(wxColour(10, 20, 30), displayBack.BkgndColor);
    EXPECT_EQ(wxColour(4, 5, 6), displayBack.CustomColours[3]);
    EXPECT_EQ(93, displayBack.FontStyle);
    EXPECT_EQ(12, displayBack.FontSize);
    EXPECT_EQ(wxS("Bench ä"), displayBack.WindowName);
    EXPECT_FALSE(stateBack.ControlsHidden);
    EXPECT_EQ(3, stateBack.GateNumber);
    EXPECT_DOUBLE_EQ(-30.0, stateBack.Ranges[0].Lower);
    EXPECT_DOUBLE_EQ(20.0, stateBack.Ranges[0].Upper);
    EXPECT_EQ(wxS("W"), stateBack.Ranges[3].Unit);
    EXPECT_DOUBLE_EQ(0.25, stateBack.Ranges[3].Upper);
}

// Loads damaged or partial window states. The gate is limited to 1..4 here, unlike the statistics
// gate that may be 0: 9 gives 4 and 0 gives 1. With no elements the controls are hidden, and a
// ShowHideControls of 0 shows them.
TEST_F(CWindowBlockPersistenceTest, HandEditedNumericStateChangesOnlyWhatItHolds)
{
    struct SCase
    {
        const char* Xml;
        bool ControlsHidden;
        int Gate;
        // The ends are read separately, so one bad end does not spoil the other: "abc,5" keeps the
        // lower 1 and sets the upper to 5. A lone "-7" has no comma and sets both ends. "1e999"
        // and "inf" are not finite, so both ends stay. An element with an attribute but no text
        // sets 0 and 0.
        double Lower[4];
        double Upper[4];
        // The unit is the first attribute's value, whatever its name: X="%" sets the unit just as
        // StrUnit does.
        const char* Units[4];
    };
    // Every range starts at 1..2 "u".
    const SCase cases[] = {
        {"", true, 1, {1, 1, 1, 1}, {2, 2, 2, 2}, {"u", "u", "u", "u"}},
        {"<GateNumber>9</GateNumber><LeftRightPara2 StrUnit=\"dB\">-5,5</LeftRightPara2>",
         true, 4, {1, -5, 1, 1}, {2, 5, 2, 2}, {"u", "dB", "u", "u"}},
        {"<ShowHideControls>0</ShowHideControls><GateNumber>0</GateNumber>"
         "<LeftRightPara3 StrUnit=\"u\">abc,5</LeftRightPara3><LeftRightPara4 X=\"%\"/>",
         false, 1, {1, 1, 1, 0}, {2, 2, 5, 0}, {"u", "u", "u", "%"}},
        // Lower end before the last comma, upper after the first (either
        // may hold a decimal comma).
        {"<LeftRightPara1 StrUnit=\"W\">1,5,9</LeftRightPara1>", true, 1, {1.5, 1, 1, 1}, {5.9, 2, 2, 2},
         {"W", "u", "u", "u"}},
        {"<LeftRightPara1 StrUnit=\"u\">-7</LeftRightPara1><LeftRightPara2 StrUnit=\"u\">1e999,inf</LeftRightPara2>",
         true, 1, {-7, 1, 1, 1}, {-7, 2, 2, 2}, {"u", "u", "u", "u"}},
        // Without its unit attribute an element changes nothing, not even
        // to the "0.0,0.0" of an element without text.
        {"<LeftRightPara1>-7,7</LeftRightPara1><LeftRightPara2/><LeftRightPara3 StrUnit=\"V\"/>", true, 1,
         {1, 1, 0, 1}, {2, 2, 0, 2}, {"u", "u", "V", "u"}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.Xml);
        const TiXmlElement* block = Parse(std::string("<MeasWindow1><DisplayConfigPara/>") + c.Xml + "</MeasWindow1>");
        CUIContinuousNumericalDisplayDlgEntity display;
        NumericWindowState state;
        // One known starting point for all four ranges, different from 0, makes an untouched range
        // distinguishable from one that was read as "0.0,0.0".
        for (NumericDisplayRange& range : state.Ranges)
            range = {1.0, 2.0, wxS("u")};
        CDisplayConfigPersistence(*block->FirstChildElement("DisplayConfigPara"), *block)
            .ExchangeNumericDisplayConfig(display, state);
        EXPECT_EQ(c.ControlsHidden, state.ControlsHidden);
        EXPECT_EQ(c.Gate, state.GateNumber);
        // The display element is empty in each case, so the name and the font style are the
        // defaults.
        EXPECT_EQ(wxS("Window"), display.WindowName);
        EXPECT_EQ(90, display.FontStyle);
        for (int i = 0; i < 4; ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_DOUBLE_EQ(c.Lower[i], state.Ranges[i].Lower);
            EXPECT_DOUBLE_EQ(c.Upper[i], state.Ranges[i].Upper);
            EXPECT_EQ(wxString(c.Units[i]), state.Ranges[i].Unit);
        }
    }
}

// The same split as for the numeric window, with axes and plot in the display element and markers,
// zoom and visibility in the block.
TEST_F(CWindowBlockPersistenceTest, StatisticsDisplayAndStateComeBack)
{
    CUIStatisticalDiagramEntity diagram;
    diagram.Axes.CDFLinYAxes.Minimum = 10.0;
    diagram.Axes.PDFYAxes.ValuePerDiv = 0.05;
    diagram.Axes.XAxes.XAxesFocusPt = 3;
    diagram.Axes.XAxes.XAxesPowPerDiv = 2.0;
    diagram.Plot.BkgndColor = wxColour(1, 2, 3);
    diagram.Plot.SecondryColor = *wxBLUE;
    diagram.Plot.GridLineStatus = false;
    diagram.Plot.HorResolution = 300;
    diagram.Plot.WindowName = wxS("CCDF");
    StatisticsWindowState state;
    // A missing element loads as false for this window type, so true is the value that reveals a
    // lost one. The numeric window behaves the other way round and is tested with false.
    state.ControlsHidden = true;
    state.XMarkerPos = 4.5;
    state.YMarkerRtPosChecked = true;
    state.MarkerPosition = wxS("Bottom Left");
    state.ZoomMoveSel = 1;

    TiXmlElement block("MeasWindow2");
    TiXmlElement* displayPara = new TiXmlElement("DisplayConfigPara");
    block.LinkEndChild(displayPara);
    EXPECT_FALSE(CDisplayConfigPersistence(*displayPara, block).ExchangeStatisticsDisplayConfig(diagram, state));
    // The spelling is part of the stored format. Changing it on one side only would lose the
    // colour.
    EXPECT_TRUE(displayPara->FirstChildElement("SecondryColor"));

    CUIStatisticalDiagramEntity diagramBack;
    StatisticsWindowState stateBack;
    EXPECT_TRUE(CDisplayConfigPersistence(static_cast<const TiXmlElement&>(*displayPara),
                                          static_cast<const TiXmlElement&>(block))
                    .ExchangeStatisticsDisplayConfig(diagramBack, stateBack));
    EXPECT_DOUBLE_EQ(10.0, diagramBack.Axes.CDFLinYAxes.Minimum);
    EXPECT_DOUBLE_EQ(0.05, diagramBack.Axes.PDFYAxes.ValuePerDiv);
    EXPECT_EQ(3, diagramBack.Axes.XAxes.XAxesFocusPt);
    EXPECT_DOUBLE_EQ(2.0, diagramBack.Axes.XAxes.XAxesPowPerDiv);
    EXPECT_EQ(wxColour(1, 2, 3), diagramBack.Plot.BkgndColor);
    EXPECT_EQ(*wxBLUE, diagramBack.Plot.SecondryColor);
    EXPECT_FALSE(diagramBack.Plot.GridLineStatus);
    EXPECT_EQ(300, diagramBack.Plot.HorResolution);
    EXPECT_EQ(wxS("CCDF"), diagramBack.Plot.WindowName);
    EXPECT_TRUE(stateBack.ControlsHidden);
    EXPECT_DOUBLE_EQ(4.5, stateBack.XMarkerPos);
    EXPECT_TRUE(stateBack.YMarkerRtPosChecked);
    EXPECT_EQ(wxS("Bottom Left"), stateBack.MarkerPosition);
    EXPECT_EQ(1, stateBack.ZoomMoveSel);
}

// A fractional focus point is cut, not rounded: 7.9 gives 7. Everything else is missing from the
// block and has to end at its default.
TEST_F(CWindowBlockPersistenceTest, StatisticsDefaultsAndTheFocusPointCutToAnInteger)
{
    const TiXmlElement* block =
        Parse("<MeasWindow1><DisplayConfigPara><XAxesFocusPt>7.9</XAxesFocusPt></DisplayConfigPara></MeasWindow1>");
    CUIStatisticalDiagramEntity diagram;
    StatisticsWindowState state;
    // Set against the default, so the final check shows that loading actively resets the flag when
    // its element is missing.
    state.ControlsHidden = true;
    CDisplayConfigPersistence(*block->FirstChildElement("DisplayConfigPara"), *block)
        .ExchangeStatisticsDisplayConfig(diagram, state);
    EXPECT_EQ(7, diagram.Axes.XAxes.XAxesFocusPt);
    EXPECT_EQ(wxS("Stat"), diagram.Plot.WindowName);
    EXPECT_EQ(500, diagram.Plot.HorResolution);
    EXPECT_EQ(wxColour(wxS("yellow")), diagram.Plot.PrimaryColor);
    EXPECT_FALSE(state.ControlsHidden);
}

// Round trip of the single time-slot measurement, including the second colour with its own custom
// colours, the peak colour and the reference slots.
TEST_F(CWindowBlockPersistenceTest, TimeslotExtrasComeBackFromTheMeasurementElement)
{
    CUITimeslotMeasConfigEntity saved;
    saved.View = true;
    saved.IsSelected = true;
    saved.SelectedChannel = wxS("A");
    saved.Color = wxColour(1, 2, 3);
    saved.AvColor = wxColour(4, 5, 6);
    saved.AvCustomColours[7] = wxColour(7, 7, 7);
    saved.PkColor = wxColour(8, 9, 10);
    saved.AvgRefTS = 3;
    saved.RelRefTS = 5;
    saved.ActiveTS = wxS("1-4;7");
    TiXmlElement measurementPara("MeasurementPara");
    TiXmlElement mathDialogPara("MathDialogPara");
    CConfigPersistence(measurementPara, mathDialogPara, &m_host.channels).ExchangeTimeslotConfig(saved);
    const TiXmlElement* element = measurementPara.FirstChildElement("MeasTimeSlot0");
    ASSERT_TRUE(element);
    // Two elements with the same name stand side by side, and their order tells them apart: the
    // first holds Color, the second AvColor. Writing them in another order would swap the colours.
    ASSERT_TRUE(element->FirstChildElement("Color")->NextSiblingElement("Color"));

    CUITimeslotMeasConfigEntity loaded;
    EXPECT_TRUE(CConfigPersistence(measurementPara, nullptr, &m_host.channels).ExchangeTimeslotConfig(loaded));
    EXPECT_EQ(wxS("A"), loaded.SelectedChannel);
    EXPECT_EQ(wxColour(1, 2, 3), loaded.Color);
    EXPECT_EQ(wxColour(4, 5, 6), loaded.AvColor);
    EXPECT_EQ(wxColour(7, 7, 7), loaded.AvCustomColours[7]);
    EXPECT_EQ(wxColour(8, 9, 10), loaded.PkColor);
    EXPECT_EQ(3, loaded.AvgRefTS);
    EXPECT_EQ(5, loaded.RelRefTS);
    EXPECT_EQ(wxS("1-4;7"), loaded.ActiveTS);
}

// The measurement elements name no channel, so this also shows that the slot list and the second
// colour are read for an unbound measurement.
TEST_F(CWindowBlockPersistenceTest, TimeslotSlotListsAreNormalisedAndUnreadableOnesKept)
{
    struct SCase
    {
        const char* Xml;
        const char* ActiveTS;
        // True only where the XML has two Color elements. A single one is the main colour and
        // leaves AvColor alone.
        bool BarColourRead;
    };
    // Accepted lists are sorted, merged and joined with semicolons: "3;1;2" becomes "1-3", and
    // "1-8;3-5" becomes "1-8" because the second range lies within the first. A comma is read as a
    // separator too. One unusable entry rejects the complete list, so "0-8" does not become "1-8".
    // A missing element differs from an unreadable one: it gives "1-8".
    const SCase cases[] = {
        {"<ActiveTS>1-4,7</ActiveTS><Color>red</Color><Color>blue</Color>", "1-4;7", true},
        {"<ActiveTS>3;1;2</ActiveTS>", "1-3", false},
        {"<ActiveTS>abc</ActiveTS><Color>red</Color>", "5", false},
        {"", "1-8", false},
        // What the time-slot dialog would refuse keeps the list.
        {"<ActiveTS>0;5-3;1-2000000000;300</ActiveTS>", "5", false},
        {"<ActiveTS>0-8</ActiveTS>", "5", false},
        {"<ActiveTS>1-8;3-5</ActiveTS>", "1-8", false},
        // 257 characters: too long for a list.
        {"<ActiveTS>1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;"
         "1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;"
         "1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;2</ActiveTS>",
         "5", false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.Xml);
        const TiXmlElement* measurementPara =
            Parse(std::string("<MeasurementPara><MeasTimeSlot0>") + c.Xml + "</MeasTimeSlot0></MeasurementPara>");
        CUITimeslotMeasConfigEntity entity;
        // A list that is neither the default "1-8" nor a result of any accepted case, so finding
        // "5" afterwards means the old list was kept.
        entity.ActiveTS = wxS("5");
        entity.AvColor = *wxGREEN;
        CConfigPersistence(*measurementPara, nullptr, &m_host.channels).ExchangeTimeslotConfig(entity);
        EXPECT_EQ(wxString(c.ActiveTS), entity.ActiveTS);
        EXPECT_EQ(c.BarColourRead ? *wxBLUE : *wxGREEN, entity.AvColor);
    }
}

TEST_F(CWindowBlockPersistenceTest, TimeslotDisplayAndMarkersComeBack)
{
    CUITimeslotDiagConfigEntity diagram;
    diagram.BkgndColor = wxColour(1, 2, 3);
    diagram.GridCustomColours[4] = wxColour(4, 4, 4);
    diagram.GridViewable = false;
    diagram.MaxPowEnabled = true;
    diagram.FocusPower = -40.0;
    diagram.MaxPower = 5.0;
    diagram.PowerDiv = 4.5;
    diagram.TSWinName = wxS("Slots");
    TimeslotWindowState state;
    state.ControlsHidden = true;
    // The slot becomes the element's text and the flags its attribute. FLAG_SHOWN is 1 and
    // FLAG_UNPLACED is 2, so both together are written as "3". Markers[1] is stored as Marker2,
    // again counted from 1.
    state.Markers[1] = {6, TimeslotWindowMarker::FLAG_SHOWN | TimeslotWindowMarker::FLAG_UNPLACED};
    TiXmlElement block("MeasWindow1");
    TiXmlElement* displayPara = new TiXmlElement("DisplayConfigPara");
    block.LinkEndChild(displayPara);
    CDisplayConfigPersistence(*displayPara, block).ExchangeTimeslotDisplayConfig(diagram, state);
    EXPECT_STREQ("3", block.FirstChildElement("Marker2")->Attribute("StrUnit"));

    CUITimeslotDiagConfigEntity back;
    TimeslotWindowState stateBack;
    EXPECT_TRUE(CDisplayConfigPersistence(static_cast<const TiXmlElement&>(*displayPara),
                                          static_cast<const TiXmlElement&>(block))
                    .ExchangeTimeslotDisplayConfig(back, stateBack));
    EXPECT_EQ(wxColour(1, 2, 3), back.BkgndColor);
    EXPECT_EQ(wxColour(4, 4, 4), back.GridCustomColours[4]);
    EXPECT_FALSE(back.GridViewable);
    EXPECT_TRUE(back.MaxPowEnabled);
    EXPECT_DOUBLE_EQ(-40.0, back.FocusPower);
    EXPECT_DOUBLE_EQ(5.0, back.MaxPower);
    EXPECT_DOUBLE_EQ(4.5, back.PowerDiv);
    EXPECT_EQ(wxS("Slots"), back.TSWinName);
    EXPECT_TRUE(stateBack.ControlsHidden);
    EXPECT_FALSE(stateBack.MarkerPanelHidden);
    EXPECT_EQ(6, stateBack.Markers[1].Slot);
    EXPECT_EQ(3, stateBack.Markers[1].Flags);
}

// A marker's two parts are read independently, unlike a numeric range, which is ignored as a whole
// without its attribute. Marker2 has only a slot and keeps its flags. Marker3 has only flags, and
// its missing text gives slot -1. An absent marker keeps both.
TEST_F(CWindowBlockPersistenceTest, HandEditedTimeslotMarkersChangeOnlyWhatTheyHold)
{
    const TiXmlElement* block = Parse(
        "<MeasWindow1><DisplayConfigPara/><Marker2>4</Marker2><Marker3 StrUnit=\"2\"/></MeasWindow1>");
    CUITimeslotDiagConfigEntity diagram;
    TimeslotWindowState state;
    for (TimeslotWindowMarker& marker : state.Markers)
        marker = {5, TimeslotWindowMarker::FLAG_SHOWN};
    CDisplayConfigPersistence(*block->FirstChildElement("DisplayConfigPara"), *block)
        .ExchangeTimeslotDisplayConfig(diagram, state);
    EXPECT_EQ(5, state.Markers[0].Slot); // missing: unchanged
    EXPECT_EQ(4, state.Markers[1].Slot);
    EXPECT_EQ(TimeslotWindowMarker::FLAG_SHOWN, state.Markers[1].Flags); // no attribute: flags kept
    EXPECT_EQ(-1, state.Markers[2].Slot); // no text
    EXPECT_EQ(TimeslotWindowMarker::FLAG_UNPLACED, state.Markers[2].Flags);
    EXPECT_EQ(wxS("Window"), diagram.TSWinName);
    EXPECT_FALSE(state.ControlsHidden);
}

// The floating cells are accepted only if the element says that they belong to the slot table.
// Cells of another table would otherwise be restored into this one.
TEST_F(CWindowBlockPersistenceTest, OnlyTheSlotTablesOwnElementRestoresFloatingCells)
{
    struct SCase
    {
        const char* Xml;
        int Cells;
    };
    // The attribute must come first and match exactly: "Gates", the lower-case "timeslots" and an
    // attribute placed in front each give no cells. An element that matches but has no children
    // gives an empty list.
    const SCase cases[] = {
        {"<SheetFloat sheet=\"Timeslots\"><SheetFloatDlg row=\"r\" col=\"c\"/></SheetFloat>", 1},
        {"<SheetFloat sheet=\"Gates\"><SheetFloatDlg row=\"r\" col=\"c\"/></SheetFloat>", 0},
        {"<SheetFloat x=\"1\" sheet=\"Timeslots\"><SheetFloatDlg row=\"r\" col=\"c\"/></SheetFloat>", 0},
        {"<SheetFloat sheet=\"timeslots\"><SheetFloatDlg row=\"r\" col=\"c\"/></SheetFloat>", 0},
        // Only the first "SheetFloat" counts.
        {"<SheetFloat/><SheetFloat sheet=\"Timeslots\"><SheetFloatDlg row=\"r\" col=\"c\"/></SheetFloat>", 0},
        {"<SheetFloat sheet=\"Timeslots\"/>", 0},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.Xml);
        const TiXmlElement* windowPara = Parse(std::string("<WindowPara>") + c.Xml + "</WindowPara>");
        int count = 0;
        const std::unique_ptr<CFloatingCellPara> cells = CContAvgTaskFilePara::ReadSlotTableCells(*windowPara);
        // The cells form a linked list with the unique_ptr on its head. The loop walks it with a
        // borrowed pointer, and an empty result skips the loop and counts 0.
        for (const CFloatingCellPara* cell = cells.get(); cell; cell = cell->GetNext())
            ++count;
        EXPECT_EQ(c.Cells, count);
    }
}

// Needs neither sensors nor elements, so it does without the fixture. The size is limited first,
// to at least 100 and at most the area, and then the position is moved until the rectangle fits.
// The minimum wins over a smaller area, and the position then is 0, not negative.
TEST(ContAvgTaskFileParaTest, PlacementsAreFittedIntoTheClientArea)
{
    struct SCase
    {
        wxRect Stored;
        wxRect Expected;
    };
    const wxSize area(1000, 700);
    // In the third case 900 + 400 exceeds 1000, so x moves to 600, and 600 + 300 exceeds 700, so y
    // moves to 400. In the fourth the width is cut to 1000, which forces x to 0, and the height 0
    // is raised to 100. The last uses the ends of the int range: x is 1000 - 100 = 900, and adding
    // a size to the stored x instead would overflow.
    const SCase cases[] = {
        {{10, 20, 400, 300}, {10, 20, 400, 300}},
        {{-50, -10, 400, 300}, {0, 0, 400, 300}},
        {{900, 600, 400, 300}, {600, 400, 400, 300}},
        {{5, 5, 5000, 0}, {0, 5, 1000, 100}},
        {{INT_MAX, INT_MIN, INT_MIN, INT_MAX}, {900, 0, 100, 700}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.Stored.x << "," << c.Stored.y << " " << c.Stored.width << "x"
                                        << c.Stored.height);
        EXPECT_EQ(c.Expected, CContAvgTaskFilePara::FitIntoClientArea(c.Stored, area));
    }
    // A client area below the minimum still gives the minimum size.
    EXPECT_EQ(wxRect(0, 0, 100, 100), CContAvgTaskFilePara::FitIntoClientArea(wxRect(3, 3, 50, 50), wxSize(0, 0)));
}
