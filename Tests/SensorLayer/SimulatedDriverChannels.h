// Simulated driver sensors opened as channels of a channel manager, the way
// the device merge opens them, over the real driver wrapper: what the
// channel-start suites and the trace display's simulator suite share.
#pragma once

#include "ChannelList.h"
#include "ChannelManagerTestSupport.h"
#include "DLSensorComm.h"
#include "GuiEvents.h"
#include "LLChannelManager.h"
#include "SensorCommTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace HvTest
{
class CSimulatedDriverChannels
{
public:
    // Opens the driver (its bench set with KylSimReset before) and the
    // manager's channel list.
    void Open()
    {
        Comm.OpenComm(&Events);
        Manager.Initialize();
    }
    void Close()
    {
        Manager.DeleteChannelList();
        DispatchPendingEvents();
        Comm.CloseComm();
    }

    // Opens the index-th sensor of the bench as the channel of the name.
    CChannelNode* OpenChannel(int index, const char* name)
    {
        std::unique_ptr<CChannelList> devices(Comm.GetDeviceList());
        CChannelNode* device = devices ? devices->GetFirstNode() : nullptr;
        for (int i = 0; device && i < index; ++i)
            device = device->GetNext();
        EXPECT_NE(device, nullptr);
        if (!device)
            return nullptr;
        CChannelList* list = Manager.GetChannelList();
        CChannelNode* node = list->AddOrMarkPresent(*device);
        int32_t handle = 0;
        EXPECT_EQ(Comm.OpenSensor(&handle, node->ResourceName), 0u);
        node->SensorHandle = static_cast<uint32_t>(handle);
        RunOnWorker(
            [&]
            {
                list->StopAllMeasurements(Comm, handle);
                list->InitSensorParameters(Comm, handle);
            });
        node->SetConnected(true);
        node->Settings.ChannelName.Set(name);
        return node;
    }

    CRecordingSensorEventHandler Events;
    CDLSensorComm Comm;
    CTestChannelManagerHost Host{&Comm};
    CLLChannelManager Manager{&Host};
};
} // namespace HvTest
