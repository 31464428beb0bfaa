// The device merge appends nodes while the GUI thread walks the list and
// reads the nodes it finds; a task's load takes absent nodes out of the list
// and brings them back while other threads walk it.
#include "ChannelList.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

TEST(ChannelListConcurrencyTest, NodesAppendedWhileAnotherThreadWalksAreSeenComplete)
{
    // Each node brings its 2.4 MB visualization ring, which ThreadSanitizer
    // makes slow to allocate; 48 appends, each raced by whole walks, keep
    // the test within seconds on a loaded machine.
    constexpr int NodeCount = 48;
    CChannelList list;
    std::atomic<bool> done{false};

    std::thread merger(
        [&]
        {
            for (int i = 0; i < NodeCount; ++i)
            {
                CSensorIdentification identification;
                const std::string serial = std::to_string(100000 + i);
                CSensorIdentification::CopyText(identification.SensorType, "KYL-18P");
                CSensorIdentification::CopyText(identification.SerialNumber, serial.c_str());
                identification.ConnectionType = SENSOR_CONNECTION_DRIVER;
                identification.FirmwareVersion = 30512;
                CChannelNode* node = list.AddOrMarkPresent(identification);
                ASSERT_NE(node, nullptr);
                node->SetConnected(true);
            }
            done = true;
        });

    int lastSeen = 0;
    while (!done || lastSeen < NodeCount)
    {
        int seen = 0;
        for (CChannelNode* node = list.GetFirstNode(); node; node = node->GetNext())
        {
            // Everything written before the node was linked in is visible.
            ASSERT_STREQ(node->SensorType, "KYL-18P");
            ASSERT_EQ(node->SerialNumber, std::to_string(100000 + seen));
            ASSERT_EQ(node->FirmwareVersion, 30512);
            ASSERT_NE(node->VisualizationBuffer, nullptr);
            node->IsConnected();
            ++seen;
        }
        ASSERT_GE(seen, lastSeen);
        lastSeen = seen;
        if (done && seen == NodeCount)
            break;
    }
    merger.join();
    EXPECT_EQ(list.GetNodeCount(), NodeCount);
}

TEST(ChannelListConcurrencyTest, NodesTakenOutAndBroughtBackWhileAnotherThreadWalksKeepEveryWalkWhole)
{
    constexpr int NodeCount = 8;
    constexpr int Rounds = 200;
    CChannelList list;
    std::vector<CSensorIdentification> sensors(NodeCount);
    for (int i = 0; i < NodeCount; ++i)
    {
        CSensorIdentification::CopyText(sensors[i].SensorType, "KYL-18P");
        CSensorIdentification::CopyText(sensors[i].SerialNumber, std::to_string(100000 + i).c_str());
        CChannelNode* node = list.FindOrAddNode(sensors[i]);
        ASSERT_NE(node, nullptr);
        // Every other sensor is connected; the others are absent.
        node->SetPresent(i % 2 == 0);
        node->SetConnected(i % 2 == 0);
    }
    std::atomic<bool> done{false};
    std::atomic<int> walks{0};
    std::atomic<int> bringBacks{0};

    std::thread walker(
        [&]
        {
            while (!done)
            {
                const int bringBacksBefore = bringBacks.load();
                int seen = 0;
                for (CChannelNode* node = list.GetFirstNode(); node; node = node->GetNext())
                {
                    // Every node reached is whole.
                    ASSERT_STREQ(node->SensorType, "KYL-18P");
                    ASSERT_NE(node->VisualizationBuffer, nullptr);
                    node->IsConnected();
                    // A walk ends: it meets each node once, and again only
                    // when that node was brought back to the end of the
                    // list while the walk went on.
                    ASSERT_LE(++seen, NodeCount + bringBacks.load() - bringBacksBefore);
                }
                ++walks;
            }
        });

    for (int round = 0; round < Rounds; ++round)
    {
        list.TakeOutAbsentNodes({});
        for (int i = 1; i < NodeCount; i += 2)
        {
            // Counted before the node is linked in again, so that a walk
            // that meets it already knows.
            ++bringBacks;
            ASSERT_NE(list.FindOrAddNode(sensors[i]), nullptr);
        }
    }
    while (walks < 10)
        std::this_thread::yield();
    done = true;
    walker.join();
    EXPECT_EQ(list.GetNodeCount(), NodeCount);
}
