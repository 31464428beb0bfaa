/*
 * Checks the list of sensor nodes: how an identification finds, adds or revives a node, and how
 * the list serves parameter tables, name lookups, driver queries and measurement configurations.
 * Sensor type and serial number together identify a node. Presence, connection and loaded settings
 * are separate states of a node, and the walks and queries choose nodes by combinations of them.
 * Nodes taken out of the list stay usable through old pointers, and the same object returns when
 * its sensor is named again. Fakes stand in for the driver and the notification sink, so no sensor
 * is needed.
 */
#include "ChannelList.h"

#include "FakeSensorDriverPort.h"
#include "RecordingNotificationSink.h"
#include "StoredMeasConfigs.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Builds the key and the details in one step. The defaults, firmware 0 and an empty resource name,
// let a test name a sensor without offering new details for its node.
CSensorIdentification Identification(const char* type, const char* serial, int firmware = 0,
                                     const char* resource = "")
{
    CSensorIdentification identification;
    CSensorIdentification::CopyText(identification.SensorType, type);
    CSensorIdentification::CopyText(identification.SerialNumber, serial);
    CSensorIdentification::CopyText(identification.ResourceName, resource);
    identification.FirmwareVersion = firmware;
    identification.ConnectionType = SENSOR_CONNECTION_DRIVER;
    return identification;
}
} // namespace

TEST(ChannelListTest, NodesAreFoundBySerialAndTypeAndAppendedInOrder)
{
    CChannelList list;
    CChannelNode* first = list.FindOrAddNode(Identification("KYL-18P", "1", 30000, "HVKYL::KYL-18P::1"));
    ASSERT_NE(first, nullptr);
    // FindOrAddNode only makes the node known; AddOrMarkPresent also marks it present, as the
    // second node shows.
    EXPECT_FALSE(first->IsPresent());
    CChannelNode* second = list.AddOrMarkPresent(Identification("KYL-40C", "1"));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second); // same serial, other type: another sensor
    EXPECT_TRUE(second->IsPresent());
    EXPECT_EQ(list.GetFirstNode(), first);
    EXPECT_EQ(first->GetNext(), second);

    // A repeated identification updates the node found by its key. The firmware version rises from
    // 30000 to 30512, but the resource name already filled in is kept and "other" is dropped.
    EXPECT_EQ(list.FindOrAddNode(Identification("KYL-18P", "1", 30512, "other")), first);
    EXPECT_EQ(first->FirmwareVersion, 30512);
    EXPECT_STREQ(first->ResourceName, "HVKYL::KYL-18P::1");
    // A lower version, 20000, does not replace 30512.
    list.FindOrAddNode(Identification("KYL-18P", "1", 20000));
    EXPECT_EQ(first->FirmwareVersion, 30512);

    // This node had no resource name yet, so the offered one is taken over. The count stays at 2
    // because each repeated call found its node.
    EXPECT_EQ(list.FindOrAddNode(Identification("KYL-40C", "1", 0, "HVKYL::KYL-40C::1")), second);
    EXPECT_STREQ(second->ResourceName, "HVKYL::KYL-40C::1");
    EXPECT_EQ(list.GetNodeCount(), 2);

    // The node is passed as an identification and matched by its identity; it loses its presence
    // but remains in the list.
    list.ClearPresentByIdentity(*second);
    EXPECT_FALSE(second->IsPresent());
}

TEST(ChannelListTest, AbsentNodesTakenOutAreWalkedPastAndComeBackWhenNamedAgain)
{
    CChannelList list;
    CChannelNode* present = list.AddOrMarkPresent(Identification("KYL-18P", "1"));
    CChannelNode* absent = list.FindOrAddNode(Identification("KYL-18P", "2"));
    CChannelNode* kept = list.FindOrAddNode(Identification("KYL-18P", "3"));
    CChannelNode* last = list.AddOrMarkPresent(Identification("KYL-18P", "4"));
    // Name, channel settings, file path, measurement configuration and settings flag are all
    // filled here so that the reset on its return can be seen for each of them.
    absent->SetName(wxS("B"));
    absent->Settings.ChannelName.Set("B");
    absent->Settings.RfPath.Attenuation.LocalAttFilePath = wxS("offset.csv");
    absent->GetMeasConfig(0).SetNumeric(CUIContinuousNumericalEntitySet());
    absent->SetHasSettings(true);
    auto walk = [&list]
    {
        std::vector<CChannelNode*> nodes;
        for (CChannelNode* node = list.GetFirstNode(); node; node = node->GetNext())
            nodes.push_back(node);
        return nodes;
    };

    // Nodes 2 and 3 are both absent, but the argument names node 3 as one to keep, so only node 2
    // goes.
    list.TakeOutAbsentNodes({kept});
    EXPECT_EQ(walk(), (std::vector<CChannelNode*>{present, kept, last}));
    // A thread that stood on it walks on into the list.
    EXPECT_EQ(absent->GetNext(), kept);

    // Named again (a task file, or its sensor back): the same node, at the
    // end, as a new sensor's: nothing of the task it went with.
    EXPECT_EQ(list.FindOrAddNode(Identification("KYL-18P", "2", 30512)), absent);
    EXPECT_EQ(absent->GetName(), wxString());
    EXPECT_TRUE(absent->Settings.ChannelName.IsEmpty());
    EXPECT_EQ(absent->Settings.RfPath.Attenuation.LocalAttFilePath, wxString());
    EXPECT_EQ(absent->GetMeasConfig(0).GetKind(), MEAS_WINDOW_NONE);
    EXPECT_FALSE(absent->HasSettings());
    EXPECT_EQ(absent->FirmwareVersion, 30512);
    // The node returns behind the last one, not at its former second place, and its next pointer,
    // which still led to node 3, is cleared. Otherwise the list would run in a circle.
    EXPECT_EQ(walk(), (std::vector<CChannelNode*>{present, kept, last, absent}));
    EXPECT_EQ(absent->GetNext(), nullptr);

    // The first node and the last may go too; a new sensor comes after the
    // nodes left.
    present->SetPresent(false);
    // Three nodes go now: the first has just lost its presence, node 3 is no longer named as kept,
    // and node 2 came back through FindOrAddNode, which does not mark it present. Only node 4 is
    // left, so both ends of the list have to be moved.
    list.TakeOutAbsentNodes({});
    EXPECT_EQ(walk(), (std::vector<CChannelNode*>{last}));
    // Appending right after the old end was removed shows that the list links new nodes behind
    // node 4 and not behind a node that was taken out.
    CChannelNode* added = list.AddOrMarkPresent(Identification("KYL-18P", "5"));
    EXPECT_EQ(walk(), (std::vector<CChannelNode*>{last, added}));
}

TEST(ChannelListTest, TheParameterTablesOfItsNodesReportToTheServicesItWasGiven)
{
    // The channel manager's look-up: a node of the list by its name.
    class CNameLookup : public ISensorParamChannelLookup
    {
    public:
        explicit CNameLookup(CChannelList& list) : m_list(list) {}
        ISensorParamChannel* FindConnectedChannel(const wxString& name) override
        {
            // Matches by name alone and takes the first hit. The nodes of this test are never set
            // connected, so a check for that here would find none of them.
            for (CChannelNode* node = m_list.GetFirstNode(); node; node = node->GetNext())
                if (node->GetName() == name)
                    return node;
            return nullptr;
        }

    private:
        CChannelList& m_list;
    };

    CChannelList list;
    CRecordingNotificationSink sink;
    CNameLookup lookup(list);
    CChannelNode* before = list.AddOrMarkPresent(Identification("KYL-18P", "1"));
    before->SetName("A");
    // Set between the two additions on purpose: the services must reach the node already in the
    // list as well as one added later.
    list.SetParamServices(&sink, &lookup);
    CChannelNode* after = list.AddOrMarkPresent(Identification("KYL-18P", "2"));
    after->SetName("B");

    // The value set in the table must arrive in the trigger level of the node's settings, and the
    // sink must get one entry for each change with the channel's name, in the order of the calls:
    // B, then A.
    after->ParamTable.SetValue(9, 12, SENSOR_PARAM_REAL_VALUE, 0.25f, "B");
    before->ParamTable.SetValue(9, 12, SENSOR_PARAM_REAL_VALUE, 0.5f, "A");
    EXPECT_EQ(after->Settings.Trigger.TriggerLevel, 0.25);
    EXPECT_EQ(before->Settings.Trigger.TriggerLevel, 0.5);
    EXPECT_EQ(sink.Calls(), (std::vector<std::string>{"6759:B", "6759:A"}));
}

TEST(ChannelListTest, MeasurementFunctionFlagsFollowTheChoiceMaskAndStaySet)
{
    CChannelNode node;
    // Set before the update and not covered by the mask below, so it shows that the update adds
    // flags and clears none.
    node.MeasFunctionFlags[5] = true;
    // The mask 15 has bits 0 to 3 set, which turn on flags 0 to 3. Bit 4 is clear, so flag 4 stays
    // off.
    node.ParamTable.SetEnum(3, 10, SENSOR_PARAM_ENUM, 1.0f, 15u);
    CChannelList::UpdateMeasFunctionFlags(&node);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(node.MeasFunctionFlags[i]) << i;
    EXPECT_FALSE(node.MeasFunctionFlags[4]);
    EXPECT_TRUE(node.MeasFunctionFlags[5]);
    // A null node must be accepted; returning normally is the whole check.
    CChannelList::UpdateMeasFunctionFlags(nullptr);
}

TEST(ChannelListTest, ChannelNamesForAFunctionComeFromConnectedNodesWithSettings)
{
    CChannelList list;
    const char* serials[] = {"1", "2", "3", "4"};
    for (const char* serial : serials)
    {
        CChannelNode* node = list.AddOrMarkPresent(Identification("KYL-18P", serial));
        node->SetConnected(true);
        node->SetHasSettings(true);
        node->MeasFunctionFlags[MEAS_FUNCTION_TRACE] = true;
        node->Settings.ChannelName.Set((std::string("Ch") + serial).c_str());
    }
    // Each of the nodes 2, 3 and 4 now fails exactly one condition: node 2 has no settings, node 3
    // is not present, and node 4 lacks the trace flag. Only Ch1 meets them all.
    CChannelNode* second = list.GetFirstNode()->GetNext();
    second->SetHasSettings(false);
    second->GetNext()->SetPresent(false);
    second->GetNext()->GetNext()->MeasFunctionFlags[MEAS_FUNCTION_TRACE] = false;

    wxArrayString names;
    // The leftover entry shows that the call replaces the contents of the array instead of adding
    // to them.
    names.Add(wxT("stale"));
    list.GetChannelNamesForFunction(MEAS_FUNCTION_TRACE, names);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], wxString(wxT("Ch1")));
    // No node has the statistics flag, so the array ends empty and Ch1 from the call before is
    // gone too.
    list.GetChannelNamesForFunction(MEAS_FUNCTION_STATISTICS, names);
    EXPECT_TRUE(names.empty());
}

TEST(ChannelListTest, SetupQueriesSendNothingWithoutANodeOfTheHandle)
{
    HvTest::CFakeSensorDriverPort driver;
    CChannelList list;
    // The only node has handle 7, so the queries for 8 and for 0 find no node and must not reach
    // the driver with a command.
    list.AddOrMarkPresent(Identification("KYL-18P", "1"))->SensorHandle = 7;

    list.InitSensorParameters(driver, 8);
    list.QuerySystemInfo(driver, 8);
    list.QuerySParameterSets(driver, 0);
    EXPECT_TRUE(driver.Sent().empty());
    EXPECT_EQ(driver.EmptyCount(), 3);
}

TEST(ChannelListTest, StoredConfigurationsReachTheConnectedNodesThroughTheirInterfaces)
{
    CChannelList list;
    CChannelNode* first = list.AddOrMarkPresent(Identification("KYL-18P", "1"));
    CChannelNode* gone = list.AddOrMarkPresent(Identification("KYL-18P", "2"));
    CChannelNode* third = list.AddOrMarkPresent(Identification("KYL-18P", "3"));
    for (CChannelNode* node : {first, gone, third})
        node->SetConnected(true);
    // This node stays marked as connected but is no longer present, which is enough for the
    // connected walk to pass over it.
    gone->SetPresent(false);
    third->Settings.ChannelName.Set("Ch B");

    // The configuration providers walk the list through its interface.
    const IMeasConfigChannelList& channels = list;
    std::vector<IMeasConfigChannel*> walked;
    for (IMeasConfigChannel* node = channels.GetFirstConnectedNode(); node != nullptr;
         node = node->GetNextConnectedNode())
        walked.push_back(node);
    EXPECT_EQ(walked, (std::vector<IMeasConfigChannel*>{first, third}));

    // A trace feed given at position 2 lands in that node's own stored
    // configuration.
    EXPECT_TRUE(AssignChannelToFreeTraceFeed(*third, 2));
    // Position 2 was empty, so the call makes it a trace configuration and enters the channel name
    // from the settings, "Ch B", in its first feed. The other node's position 2 stays empty.
    ASSERT_EQ(third->MeasConfigs[2].GetKind(), MEAS_WINDOW_TRACE);
    ASSERT_NE(third->MeasConfigs[2].GetTraceEntities(), nullptr);
    EXPECT_EQ(third->MeasConfigs[2].GetTraceEntities()->TraceEntities[0].SelectedChannel, "Ch B");
    EXPECT_EQ(first->MeasConfigs[2].GetKind(), MEAS_WINDOW_NONE);

    // Function flags and ranges come from the node's own flags and table;
    // an index outside the flags is no function.
    third->MeasFunctionFlags[MEAS_FUNCTION_STATISTICS] = true;
    const IMeasConfigChannel& node = *third;
    EXPECT_TRUE(node.HasMeasFunction(MEAS_FUNCTION_STATISTICS));
    EXPECT_FALSE(node.HasMeasFunction(MEAS_FUNCTION_TRACE));
    EXPECT_FALSE(node.HasMeasFunction(MEAS_FUNCTION_COUNT));
    EXPECT_FALSE(node.HasMeasFunction(-1));
    // The array index is the group, and parameter n is bit n - 1 of its mask. Bit 0 at index 3
    // therefore supports (3,1) and leaves (3,2) unsupported.
    uint32_t masks[4] = {0, 0, 0, 1u};
    third->ParamTable.SetGroupMasks(masks, 4);
    // The three numbers are default, maximum and minimum in that order, so the range read back
    // below is 1 to 1024, and 4 is not part of it.
    third->ParamTable.SetNumericRange(3, 1, SENSOR_PARAM_INT_RANGE, 4.0f, 1024.0f, 1.0f);
    double minimum = 0.0;
    double maximum = 0.0;
    EXPECT_TRUE(node.IsParamSupported(3, 1));
    EXPECT_TRUE(node.GetParamRange(3, 1, minimum, maximum));
    EXPECT_EQ(minimum, 1.0);
    EXPECT_EQ(maximum, 1024.0);
    EXPECT_FALSE(node.GetParamRange(3, 2, minimum, maximum));
}
