/*
 * Checks a single channel node apart from any list: its initial state, the texts it builds and
 * parses, its connection state, its links to other nodes, and the shortcuts into its parameter
 * table and settings. Most tests fill a node directly, call one method and compare the result;
 * tables of cases cover the text rules. Resource checks depend on VISA being available, which a
 * fake controls while it is alive. Table ranges are given as default, maximum, minimum, and the
 * expected values rely on that order.
 */
#include "ChannelNode.h"

#include "FakeVisaQueryAccess.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
CSensorIdentification NodeIdentification(const char* type, const char* serial, int connectionType)
{
    CSensorIdentification identification;
    CSensorIdentification::CopyText(identification.SensorType, type);
    CSensorIdentification::CopyText(identification.SerialNumber, serial);
    identification.ConnectionType = connectionType;
    return identification;
}
} // namespace

TEST(ChannelNodeTest, NewNodeIsEmptyWithItsVisualizationBuffer)
{
    CChannelNode node;
    EXPECT_STREQ(node.ResourceName, "");
    EXPECT_EQ(node.SensorHandle, 0u);
    EXPECT_EQ(node.ConnectionType, 0);
    EXPECT_FALSE(node.IsPresent());
    EXPECT_FALSE(node.HasSettings());
    // A new node belongs to no list, so the walk ends at it.
    EXPECT_EQ(node.GetNext(), nullptr);
    EXPECT_EQ(node.RunState.MeasurementMode, 0);
    EXPECT_DOUBLE_EQ(node.RunState.ResultUpdateTime, 0.3);
    EXPECT_FALSE(node.ParamTable.IsSupported(3, 1));
    ASSERT_NE(node.VisualizationBuffer, nullptr);
    EXPECT_EQ(node.VisualizationBuffer->GetCapacity(), 307200u);
    EXPECT_STREQ(node.VisualizationBuffer->GetName(), "m_pVisualizationBuffer for ");
}

TEST(ChannelNodeTest, SensorDescriptionNamesTypeSerialAndConnection)
{
    struct Case
    {
        const char* type;
        const char* serial;
        int connection;
        bool doubled;
        const char* expected;
    };
    // A description needs a type, a serial number and a connection type other than 0; without one
    // of them the text is "-- None --". Type 3 has no text of its own, so the description ends
    // after the comma. The doubled ampersand is the form for wxWidgets labels, where a single one
    // marks a shortcut key.
    const Case cases[] = {
        {"KYL-18P", "100001", 1, false, "H&V KYL-18P,100001,USB (Legacy)"},
        {"KYL-18P", "100001", 2, true, "H&&V KYL-18P,100001,USB (VISA)"},
        {"KYL-40C", "7", 4, false, "H&V KYL-40C,7,Network (VISA)"},
        {"KYL-40C", "7", 3, false, "H&V KYL-40C,7,"},
        {"", "100001", 1, false, "-- None --"},
        {"KYL-18P", "", 1, false, "-- None --"},
        {"KYL-18P", "100001", 0, false, "-- None --"},
    };
    for (const Case& c : cases)
    {
        CChannelNode node;
        node.CopyIdentification(NodeIdentification(c.type, c.serial, c.connection));
        EXPECT_EQ(node.GetSensorDescription(c.doubled), wxString(c.expected))
            << c.type << "/" << c.connection;
    }
}

TEST(ChannelNodeTest, SetNameKeeps127AsciiCharacters)
{
    CChannelNode node;
    // 200 characters are cut to 127.
    node.SetName(wxString(wxT('x'), 200));
    EXPECT_EQ(node.GetName(), wxString(wxT('x'), 127));

    // The two UTF-8 bytes C3 A4 decode to one character, so one underscore takes their place, not
    // two.
    node.SetName(wxString::FromUTF8("Kan\xC3\xA4l 1"));
    EXPECT_EQ(node.GetName(), wxString(wxT("Kan_l 1")));

    // A format directive is kept as text and used as nothing else.
    node.SetName(wxT("%s%n"));
    EXPECT_EQ(node.GetName(), wxString(wxT("%s%n")));
}

TEST(ChannelNodeTest, ParseOptionsReadsTheBuildLine)
{
    struct Case
    {
        const char* info;
        int expected;
    };
    // The version is major * 10000 + minor * 100 + patch: 3.5.12 gives 30000 + 500 + 12 = 30512.
    // Missing parts count as 0, so 7 gives 70000, and so does a part that is no number: 1.x.3
    // gives 10003. The line is found with or without the colon and after mixed line ends.
    const Case cases[] = {
        {"Type:KYL-18P\nSW Build:3.5.12\nMaxPower:0.2\n", 30512},
        {"SW Build:2.10\r\n", 21000},
        {"Type:X\r\r\n\nSW Build 4.1.2\r\nSerial:1", 40102},
        {"SW Build:7", 70000},
        {"SW Build:1.x.3", 10003},
        {"Type:KYL-18P\nSerial:1\n", 99}, // no build line: the stored version stays
    };
    for (const Case& c : cases)
    {
        CChannelNode node;
        // A recognisable start value tells "left alone" from "parsed as 0" in the case without a
        // build line.
        node.FirmwareVersion = 99;
        EXPECT_EQ(node.ParseOptions(wxString(c.info)), c.expected) << c.info;
        EXPECT_EQ(node.FirmwareVersion, c.expected);
    }
}

TEST(ChannelNodeTest, ResourceCheckNeedsVisaAndAProductIdFrom0xE2)
{
    // The fake does not exist yet, so even a network resource, accepted further down, is refused
    // here.
    EXPECT_FALSE(CChannelNode::CheckResourceTextOf(wxT("TCPIP::127.0.0.2::hislip0::INSTR")));

    HvTest::CFakeVisaQueryAccess visa;
    struct Case
    {
        const char* resource;
        bool expected;
    };
    // For USB the third field must be a complete number of at least 0xE2 (226). Decimal works too,
    // so 300 passes; a leading space is allowed, while "0xE2x" fails for its trailing letter and a
    // missing field fails as well. The network resource has no product id and passes without one.
    // The HVKYL prefix is refused in upper and lower case.
    const Case cases[] = {
        {"USB0::0x0b7e::0x00E1::123456::INSTR", false},
        {"USB0::0x0b7e::0x00E2::123456::INSTR", true},
        {"usb0::0x0b7e::0x0100::1::INSTR", true},
        {"USB0::0x0b7e::300::1", true},
        {"USB0::0x0b7e:: 0xE2::1", true},
        {"USB0::0x0b7e::0xE2x::1", false},
        {"USB0::0x0b7e", false},
        {"TCPIP::127.0.0.2::hislip0::INSTR", true},
        {"HVKYL::KYL-18P::100001", false},
        {"hvkyl::KYL-18P::100001", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CChannelNode::CheckResourceTextOf(wxString(c.resource)), c.expected) << c.resource;

    // The fake is still in place here, but VISA now reports itself as not initialised, and the
    // resource accepted above is refused.
    visa.SetInitialized(false);
    EXPECT_FALSE(CChannelNode::CheckResourceTextOf(wxT("TCPIP::127.0.0.2::hislip0::INSTR")));
}

TEST(ChannelNodeTest, OnlyAPresentOpenedSensorIsConnected)
{
    CChannelNode node;
    node.SetPresent(true);
    EXPECT_FALSE(node.IsConnected());
    node.SetConnected(true);
    EXPECT_TRUE(node.IsConnected());
    node.SetPresent(false);
    EXPECT_FALSE(node.IsConnected());
}

TEST(ChannelNodeTest, WalksToTheNextConnectedAndPresentNodes)
{
    // The chain has one node for each partial state: one connected but not present, one present
    // but not connected, and one with both. Each walk must pass over the nodes that do not fit.
    CChannelNode first, absent, presentOnly, connected;
    first.SetNext(&absent);
    absent.SetNext(&presentOnly);
    presentOnly.SetNext(&connected);
    absent.SetConnected(true);
    presentOnly.SetPresent(true);
    connected.SetPresent(true);
    connected.SetConnected(true);

    // The same start gives two results: the connected walk passes over two nodes, the present walk
    // over one.
    EXPECT_EQ(first.GetNextConnectedNode(), &connected);
    EXPECT_EQ(first.FindNextPresentNode(), &presentOnly);
    EXPECT_EQ(connected.GetNextConnectedNode(), nullptr);
    // The nodes are locals and are destroyed last to first, so the links are cut before any of
    // them could point to a destroyed node.
    first.SetNext(nullptr);
    absent.SetNext(nullptr);
    presentOnly.SetNext(nullptr);
}

TEST(ChannelNodeTest, FamilyDefaultsLoadOnlyForAnOpenSensor)
{
    CChannelNode node;
    CSensorIdentification::CopyText(node.SensorType, "KYL-18P");
    // With handle 0 the sensor is not open and the call leaves the table as it was.
    node.LoadDefaultParamRanges();
    EXPECT_FALSE(node.ParamTable.IsSupported(3, 10));

    node.SensorHandle = 5;
    node.LoadDefaultParamRanges();
    EXPECT_TRUE(node.ParamTable.IsSupported(3, 10));
    // The mask 0xF offers the choices 0 to 3.
    EXPECT_EQ(node.ParamTable.GetEntry(3, 10).m_choiceMask, 0xFu);
}

TEST(ChannelNodeTest, TraceOffsetIsStoredOnlyWithinItsRange)
{
    CChannelNode node;
    // Default 0, maximum 3, minimum -1: 0.5 fits, while 3.5 and -1.5 fall outside on either side.
    node.ParamTable.SetNumericRange(7, 2, SENSOR_PARAM_REAL_RANGE, 0.0f, 3.0f, -1.0f);
    EXPECT_TRUE(node.SetParamG7P2Checked(0.5));
    double value = 0.0;
    node.GetParamG7P2(value);
    EXPECT_DOUBLE_EQ(value, 0.5);
    EXPECT_FALSE(node.SetParamG7P2Checked(3.5));
    EXPECT_FALSE(node.SetParamG7P2Checked(-1.5));
    // The refused values must leave the earlier 0.5 in place; they are not clamped to a limit.
    node.GetParamG7P2(value);
    EXPECT_DOUBLE_EQ(value, 0.5);
    // Storing a value changes neither the limits nor the kind of the entry.
    const CSensorParamEntry entry = node.ParamTable.GetEntry(7, 2);
    EXPECT_DOUBLE_EQ(entry.m_minimum, -1.0);
    EXPECT_DOUBLE_EQ(entry.m_maximum, 3.0);
    EXPECT_EQ(entry.m_kind, SENSOR_PARAM_REAL_RANGE);
}

TEST(ChannelNodeTest, ParameterShortcutsReadTheirEntries)
{
    CChannelNode node;
    // Each of the four entries has its own pair of limits, so a swapped entry or a swapped limit
    // shows up. The array gets maximum before minimum, in the order (5,2), (3,15), (5,4), (5,5),
    // although one entry belongs to group 3.
    node.ParamTable.SetNumericRange(5, 2, SENSOR_PARAM_REAL_RANGE, 0.0f, 2.0f, 1.0f);
    node.ParamTable.SetNumericRange(3, 15, SENSOR_PARAM_REAL_RANGE, 0.0f, 4.0f, 3.0f);
    node.ParamTable.SetNumericRange(5, 4, SENSOR_PARAM_REAL_RANGE, 0.0f, 6.0f, 5.0f);
    node.ParamTable.SetNumericRange(5, 5, SENSOR_PARAM_REAL_RANGE, 0.0f, 8.0f, 7.0f);
    double values[8] = {};
    node.GetParamRangesG5(values);
    const double expected[8] = {2, 1, 4, 3, 6, 5, 8, 7};
    for (int i = 0; i < 8; ++i)
        EXPECT_DOUBLE_EQ(values[i], expected[i]) << i;

    node.ParamTable.SetNumericRange(14, 8, SENSOR_PARAM_INT_RANGE, 10.0f, 100.0f, 2.0f);
    double minimum = 0.0;
    // The return value is the default, 10, and the argument receives the minimum, 2; the maximum
    // of 100 is not handed out.
    EXPECT_DOUBLE_EQ(node.GetParamG14P8(minimum), 10.0);
    EXPECT_DOUBLE_EQ(minimum, 2.0);

    double maximum = 0.0, value = 0.0;
    // Nothing was set for this entry, so the call reports failure.
    EXPECT_FALSE(node.GetParamG7P6(minimum, maximum, value));

    // The trigger level is read from the settings, not from the parameter table.
    node.Settings.Trigger.TriggerLevel = 0.25;
    EXPECT_DOUBLE_EQ(node.GetTriggerLevel(), 0.25);
}

TEST(ChannelNodeTest, SParameterDataSetsNeedTheEntryAndANamedSet)
{
    CChannelNode node;
    // A name alone is not enough while the table does not support the entry. Clearing the name
    // further down shows the reverse: support without a named set is not enough either.
    node.SParameterSetNames[0] = wxT("Adapter A");
    EXPECT_FALSE(node.HasSParameterDataSets());
    uint32_t masks[SENSOR_PARAM_GROUP_COUNT] = {};
    masks[2] = 1u << 6; // (2,7)
    node.ParamTable.SetGroupMasks(masks, SENSOR_PARAM_GROUP_COUNT);
    EXPECT_TRUE(node.HasSParameterDataSets());
    node.SParameterSetNames[0].clear();
    EXPECT_FALSE(node.HasSParameterDataSets());
}
