// The device merge appends nodes while the GUI thread walks the list and
// reads the nodes it finds.
#include "ChannelList.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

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
