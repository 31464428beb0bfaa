// A channel stop while the LAN sensor floods the session with messages to
// skip instead of answering: our VISA library from the program's folder, the
// channel manager and the channel's acquisition thread, which is inside a
// read when the stop comes. Every read ends at the session's time-out, so the
// stop returns.
#include "../ChannelManagerTestSupport.h"
#include "../DataPathTestSupport.h"
#include "FloodingHislipPeer.h"
#include "GuiEvents.h"
#include "MeasurementStartConfig.h"
#include "VisaLibrary.h"
#include "VisaQueryAdapter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

using namespace std::chrono_literals;

TEST(VisaStopDuringFloodTest, AChannelStopReturnsWhileTheSensorFloodsItsSession)
{
    // Our library, as the program takes it from its folder. It stays loaded:
    // it keeps its objects for the life of the process.
    const std::string library(GetVisaLibraryCandidates().back().utf8_str());
    setenv(VISA_LIBRARY_ENVIRONMENT_VARIABLE, library.c_str(), 1);
    HvTest::CFloodingHislipPeer peer(HvTest::CFloodingHislipPeer::EFloodAt::Query);
    ASSERT_TRUE(peer.IsListening());
    VisaLibrary* visa = VisaLibrary::GetInstance();
    ASSERT_TRUE(visa->IsInitialized());
    InstallVisaLibraryQueryAccess();
    VisaSession session = 0;
    ASSERT_TRUE(IsVisaSuccess(visa->Open(wxString::FromUTF8(peer.Resource()), 2000, &session)));
    ASSERT_TRUE(IsVisaSuccess(visa->SetTimeout(session, 500)));

    HvTest::CRecordingSensorComm driver;
    HvTest::CTestChannelManagerHost host(&driver);
    CLLChannelManager manager(&host);
    manager.Initialize();
    HvTest::AddVisaChannel(manager, peer.Resource().c_str(), "V", session);
    const HvTest::ThreadIds baselineThreads = HvTest::ProcessThreadIds();

    CMeasurementStartConfig start;
    HvTest::SChannelConsumer consumer;
    ASSERT_NE(manager.StartChannel("V", 2, &start, &consumer.Wake, &consumer.ProcessedLock, &consumer.NewData,
                                   &consumer.UnitMode, 1),
              nullptr);
    // Once woken (a queued event), the acquisition thread waits for a
    // measurement and reads the flood.
    const std::uint64_t flooded = peer.FloodedMessages();
    ASSERT_TRUE(HvTest::WaitUntil([&] { return peer.FloodedMessages() > flooded + 1000; }, 10000ms));

    const auto stopping = std::chrono::steady_clock::now();
    manager.StopChannel("V", true, 1);
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, 3s);
    EXPECT_EQ(HvTest::ThreadsStartedSince(baselineThreads), 0);

    manager.DeleteChannelList();
    visa->Close(session);
}
