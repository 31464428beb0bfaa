// Zeroing a LAN sensor from the Zero menu: the main window with one
// simulated LAN sensor (hvkylsim) reached through our VISA library, the VISA
// zeroing thread and the zeroing dialog. A suite of its own: the VISA layer
// stays loaded with our library until the process ends.
#include "../MainFrameFixture.h"

#include "ChannelNode.h"
#include "HvKylSimProcess.h"
#include "KylSimControl.h"
#include "LLChannelManager.h"
#include "MessageStore.h"
#include "SensorMessageAgeing.h"
#include "SensorZeroingEvent.h"
#include "TemporaryConfig.h"
#include "UIZeroFrame.h"
#include "VisaLibrary.h"
#include "VisaSensorList.h"
#include "VisaSensorZeroCalExecutor.h"
#include "../ZeroingTestSupport.h"

#include <wx/button.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace HvTest;

namespace
{
class ZeroingLanTest : public CMainFrameTest
{
protected:
    bool BuildsFrameAtSetUp() const override { return false; }

    // Starts the LAN sensor with the options and the main window that finds it.
    void StartWith(const std::vector<std::string>& options)
    {
        const std::string library(GetVisaLibraryCandidates().back().utf8_str());
        setenv(VISA_LIBRARY_ENVIRONMENT_VARIABLE, library.c_str(), 1);
        char file[] = "/tmp/w211c-zeroing-log-XXXXXX";
        const int fd = mkstemp(file);
        ASSERT_GE(fd, 0);
        close(fd);
        m_logPath = file;
        std::vector<std::string> all = {"--serial", "300001", "--zeroing-seconds", "0", "--command-log", m_logPath};
        all.insert(all.end(), options.begin(), options.end());
        ASSERT_TRUE(m_sensor.Start("127.0.0.2", all));
        wxArrayString resources;
        resources.Add(wxString::FromUTF8(m_sensor.Resource()));
        WriteVisaResources({true}, resources);
        // No sensor of the driver: the LAN sensor is the only channel.
        KylSimReset("");
        BuildFrame();
        CLLChannelManager* manager = m_frame->GetChannelManager();
        ASSERT_TRUE(WaitUntil(
            [&] {
                CChannelNode* node = m_frame->GetFirstChannelNode();
                return manager->GetChannelCount() == 1 && m_frame->GetMergerThread() == nullptr && node &&
                       node->HasSettings();
            },
            std::chrono::seconds(30)));
        DispatchPendingEvents();
        m_channel = m_frame->GetFirstChannelNode()->GetName();
    }

    void TearDown() override
    {
        EXPECT_TRUE(WaitUntil([] { return CVisaSensorZeroCalExecutor::GetRunningCount() == 0; },
                              std::chrono::seconds(30)));
        CMainFrameTest::TearDown();
        VisaSensorList::DestroyInstance();
        unsetenv(VISA_LIBRARY_ENVIRONMENT_VARIABLE);
        m_sensor.Stop();
        if (!m_logPath.empty())
            std::remove(m_logPath.c_str());
        KylSimReset(nullptr);
    }

    wxString RunZeroing(int command, const std::function<void(CUIZeroFrame*)>& whileOpen = {})
    {
        return RunZeroingCommand(m_frame, command, whileOpen);
    }
    // Waits for every answer, then closes the dialog that stayed open.
    static void CloseAfterTheAnswers(CUIZeroFrame* dialog)
    {
        ASSERT_TRUE(
            WaitUntil([dialog] { return dialog->GetRun().GetOutstanding() == 0; }, std::chrono::seconds(30)));
        EXPECT_TRUE(dialog->IsModal());
        EXPECT_TRUE(dialog->GetCloseButton()->IsEnabled());
        wxCommandEvent click(wxEVT_BUTTON, ZEROFRAME_CLOSE);
        click.SetEventObject(dialog->GetCloseButton());
        dialog->GetEventHandler()->ProcessEvent(click);
    }
    int ZeroingCommandsSent() const
    {
        std::ifstream in(m_logPath);
        int count = 0;
        for (std::string line; std::getline(in, line);)
            count += line == "CAL:ZERO:AUTO ONCE";
        return count;
    }
    HvZOR::CMessageStorage& ErrorStore() { return m_frame->GetMessageStore(CUIMainFrame::STORE_SENSOR_ERRORS); }

    // The VISA sensor list is read from the installed configuration store.
    CTemporaryConfig m_config;
    CHvKylSimProcess m_sensor;
    std::string m_logPath;
    wxString m_channel;
};
} // namespace

TEST_F(ZeroingLanTest, ASucceedingZeroingEndsTheDialogByItself)
{
    ASSERT_NO_FATAL_FAILURE(StartWith({}));
    const wxString log = RunZeroing(ID_MENU_ZERO_ALL);
    EXPECT_EQ(log, wxS("Zeroing ") + m_channel + wxS(" ...\r\nZeroing ") + m_channel + wxS(" succeeded\r\n"));
    EXPECT_EQ(FindZeroFrame(), nullptr);
    EXPECT_EQ(ZeroingCommandsSent(), 1);
}

TEST_F(ZeroingLanTest, AFailedZeroingIsReportedAndTheDialogStaysForTheUser)
{
    ASSERT_NO_FATAL_FAILURE(StartWith({"--fail-zeroing"}));
    const wxString log = RunZeroing(ID_MENU_ZERO_CHANNEL_FIRST, CloseAfterTheAnswers);
    EXPECT_EQ(log, wxS("Zeroing ") + m_channel + wxS(" ...\r\nZeroing ") + m_channel +
                       wxS(" failed !\r\nSwitch off signal source !\r\n"));
    EXPECT_EQ(ZeroingCommandsSent(), 1);
    // The sensor-error store tells the rest of the program.
    CChannelNode* node = m_frame->GetFirstChannelNode();
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(ErrorStore().IsMessageAvailable(SENSOR_MESSAGE_ZEROING_FAILED, node->GetSensorId()));
}

TEST_F(ZeroingLanTest, AFailureStillCountsWhenTheErrorStoresClockIsFiveSecondsAhead)
{
    ASSERT_NO_FATAL_FAILURE(StartWith({"--fail-zeroing"}));
    bool aged = false;
    const wxString log = RunZeroing(ID_MENU_ZERO_ALL, [this, &aged](CUIZeroFrame* dialog) {
        // Bound after the dialog's own handler, this one sees the answer first.
        dialog->Bind(EVT_SENSOR_ZEROING, [this, &aged, dialog](wxCommandEvent& event) {
            EXPECT_FALSE(dialog->GetLog()->GetValue().Contains(wxS("failed"))) << "the dialog saw the answer first";
            EXPECT_TRUE(ErrorStore().IsMessageAvailable(SENSOR_MESSAGE_ZEROING_FAILED, event.GetInt()));
            // The store's ageing with its clock 5 s ahead: an entry of age a
            // goes when a + 5 s reaches the 4 s lifetime.
            ErrorStore().RemoveOlderMessage(HvZOR::SENSOR_ERROR_LIFETIME_MS - 5000);
            aged = !ErrorStore().IsMessageAvailable(SENSOR_MESSAGE_ZEROING_FAILED, event.GetInt());
            event.Skip();
        });
        CloseAfterTheAnswers(dialog);
    });
    EXPECT_TRUE(aged);
    EXPECT_TRUE(log.Contains(wxS("Zeroing ") + m_channel + wxS(" failed !\r\nSwitch off signal source !\r\n")))
        << log;
    EXPECT_FALSE(log.Contains(wxS("succeeded"))) << log;
}
