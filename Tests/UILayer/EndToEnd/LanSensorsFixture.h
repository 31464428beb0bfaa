// A main window over simulated LAN sensors (hvkylsim processes, reached
// through our VISA library from the program's folder) and the simulated
// sensors of the driver, with the program's own window kinds. The VISA layer
// stays loaded with our library until the process ends, so the suites that
// use this fixture have folders of their own.
#pragma once

#include "../MainFrameFixture.h"

#include "ChannelNode.h"
#include "HvKylSimProcess.h"
#include "KylSimControl.h"
#include "LLChannelManager.h"
#include "LanSensorBench.h"
#include "TemporaryConfig.h"
#include "UIContinuousNumericalFrame.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace HvTest
{
class CLanSensorsTest : public CMainFrameTest
{
protected:
    static constexpr std::chrono::seconds LONG_WAIT{60};

    bool BuildsFrameAtSetUp() const override { return false; }

    void TearDown() override
    {
        for (auto& sensor : m_lan)
            sensor->Resume();
        CMainFrameTest::TearDown();
        EndVisaBench();
        for (auto& sensor : m_lan)
            sensor->Stop();
        KylSimReset(nullptr);
    }

    // Starts a LAN sensor on the loopback host; it is listed in the settings,
    // in use, when the window is built.
    bool StartLanSensor(const std::string& host, const std::vector<std::string>& options)
    {
        m_lan.push_back(std::make_unique<CHvKylSimProcess>());
        return m_lan.back()->Start(host, options);
    }
    CHvKylSimProcess& Lan(size_t index) { return *m_lan.at(index); }

    // The driver's sensors from the bench (the simulator's syntax), then the
    // main window, which finds them and the LAN sensors: returns once the
    // channels are there, merged and with their settings.
    void BuildFrameWithSensors(const std::string& driverBench, int channels)
    {
        UseOurVisaLibrary();
        ListVisaSensors(m_lan);
        ASSERT_EQ(KylSimReset(driverBench.c_str()), KYL_SUCCESS);
        BuildFrame(wxSize(1000, 700));
        m_frame->Show();
        CLLChannelManager* manager = m_frame->GetChannelManager();
        ASSERT_TRUE(WaitUntil(
            [&] {
                if (manager->GetChannelCount() != channels || m_frame->GetMergerThread() != nullptr)
                    return false;
                for (CChannelNode* node = m_frame->GetFirstChannelNode(); node; node = node->GetNextConnectedNode())
                    if (!node->HasSettings())
                        return false;
                return true;
            },
            LONG_WAIT));
        DispatchPendingEvents();
        RegisterMeasWindowKinds(m_frame->GetMeasWindowFactory());
    }

    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        m_frame->GetEventHandler()->ProcessEvent(event);
        DispatchPendingEvents();
    }

    // A continuous window over every channel, measuring; null when none
    // opened.
    CUIContinuousNumericalFrame* OpenMeasuringContinuousWindow()
    {
        Command(ID_MENU_CONTINUOUS_WINDOW);
        auto* window = dynamic_cast<CUIContinuousNumericalFrame*>(m_frame->GetActiveMeasWindowEntry());
        if (window)
            Command(ID_MENU_START);
        return window;
    }

    // The VISA sensor list is read from the installed configuration store.
    CTemporaryConfig m_config;
    std::vector<std::unique_ptr<CHvKylSimProcess>> m_lan;
};
} // namespace HvTest
