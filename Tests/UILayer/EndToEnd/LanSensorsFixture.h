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
#include "SensorMessageAgeing.h"
#include "TemporaryConfig.h"
#include "UIContinuousNumericalFrame.h"

#include <atomic>
#include <chrono>
#include <cstdint>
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

    // The main window's messages are stamped and aged by a clock that runs
    // as the steady one but that the test can move on (call before
    // BuildFrameWithSensors).
    void UseMovableMessageClock()
    {
        m_movableClock = std::make_shared<CMovableMessageClock>();
        m_messageClock = m_movableClock;
    }
    // Moves that clock past the age at which sensor errors go and waits for
    // the main window's refresh that follows: the sensor's entry with the
    // code is then stamped at the new time (kept) or gone (aged out).
    bool OutliveSensorErrors(int code, int sensorId)
    {
        m_movableClock->Advance(HvZOR::SENSOR_ERROR_LIFETIME_MS / 1000 + 2);
        const std::int64_t now = m_movableClock->GetSeconds();
        const HvZOR::CMessageStorage& errors = m_frame->GetMessageStore(CUIMainFrame::STORE_SENSOR_ERRORS);
        return WaitUntil(
            [&] {
                const HvZOR::SMessageInfo entry = errors.GetMessageInfo(code, sensorId);
                return entry.m_code == -1 || entry.m_time >= now;
            },
            LONG_WAIT);
    }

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
    class CMovableMessageClock : public HvZOR::IMessageClock
    {
    public:
        std::int64_t GetSeconds() const override
        {
            return HvZOR::GetSteadyMessageClock()->GetSeconds() + m_ahead.load();
        }
        void Advance(std::int64_t seconds) { m_ahead.fetch_add(seconds); }

    private:
        std::atomic<std::int64_t> m_ahead{0};
    };
    std::shared_ptr<CMovableMessageClock> m_movableClock;
};
} // namespace HvTest
