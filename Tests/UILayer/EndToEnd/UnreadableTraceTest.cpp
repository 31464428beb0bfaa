// A LAN sensor whose trace blocks cannot be read (hvkylsim's records claim
// more values than the block holds), measured in a trace window: the main
// window with that one sensor, reached through our VISA library. A suite of
// its own: the VISA layer stays loaded with our library until the process
// ends.
#include "LanSensorsFixture.h"

#include "ChannelDescriptionBar.h"
#include "MEVASensorSymbol.h"
#include "MessageStore.h"
#include "SensorConfigureHost.h"
#include "StatusMessageLines.h"
#include "TempFolder.h"
#include "UIStatusBar.h"
#include "UITraceDisplay.h"
#include "UITraceFrame.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

using namespace HvTest;

namespace
{
constexpr int ERROR_STATUS = 8; // the channel entry's icon of the sensor-error store

class UnreadableTraceTest : public CLanSensorsTest
{
protected:
    void SetUp() override
    {
        CLanSensorsTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        m_log = m_folder.File("commands.log");
        ASSERT_TRUE(
            StartLanSensor("127.0.0.2", {"--serial", "300002", "--malformed-block", "--command-log", m_log}));
        UseMovableMessageClock();
        BuildFrameWithSensors("", 1);
        m_node = m_frame->GetFirstChannelNode();
        ASSERT_NE(m_node, nullptr);
    }

    std::vector<std::string> SentCommands() const
    {
        std::vector<std::string> lines;
        std::ifstream file(m_log);
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        return lines;
    }

    int Fetches() const
    {
        const std::vector<std::string> sent = SentCommands();
        return static_cast<int>(std::count(sent.begin(), sent.end(), "TRAC:DATA?"));
    }

    // The error entry of the sensor, as its status popup reads it.
    wxString StoredText() const
    {
        return m_frame->GetMessageStore(CUIMainFrame::STORE_SENSOR_ERRORS)
            .GetMessageInfo(SENSOR_MESSAGE_DATA_UNREADABLE, m_node->GetSensorId())
            .m_text;
    }
    // The popup lines behind the error icon of trace 1's channel entry; empty
    // while the entry shows no error icon.
    static std::vector<wxString> ErrorPopup(CUITraceFrame* window)
    {
        std::vector<wxString> lines;
        HvZOR::CChannelDescriptionBar* bar = window->GetDescriptionBar();
        for (size_t i = 0; bar && i < bar->GetChannelEntryCount(); ++i)
        {
            const HvZOR::CChannelDescriptionEntry* entry = bar->GetChannelEntry(i);
            if (!entry || entry->m_channelIndex != 0)
                continue;
            const auto code =
                std::find(entry->m_statusCodes.begin(), entry->m_statusCodes.end(), ERROR_STATUS);
            if (code == entry->m_statusCodes.end())
                continue;
            const HvZOR::CFormatMessageCtrl::TextRunArray runs =
                HvZOR::MakeStatusMessageLines(entry->m_statusMessages[code - entry->m_statusCodes.begin()]);
            for (size_t run = 0; run < runs.GetCount(); ++run)
                lines.push_back(runs.Item(run).m_body);
        }
        return lines;
    }
    bool ShownInError(CUITraceFrame* window) const
    {
        const std::vector<wxString> popup = ErrorPopup(window);
        return StoredText() == wxS("Sensor data cannot be read") &&
               std::find(popup.begin(), popup.end(), wxS("Sensor data cannot be read")) != popup.end() &&
               m_frame->GetUIStatusBar()->GetSlotSymbol(0)->GetBackgroundColour() ==
                   CUIStatusBar::GetStateColour(CUISensors::STATE_DATA_UNREADABLE);
    }

    CTempFolder m_folder;
    std::string m_log;
    CChannelNode* m_node = nullptr;
};
} // namespace

TEST_F(UnreadableTraceTest, ATraceThatCannotBeReadIsAnErrorOfItsChannelAskedForOncePerMeasurement)
{
    Command(ID_MENU_TRACE_WINDOW);
    auto* window = dynamic_cast<CUITraceFrame*>(m_frame->GetActiveMeasWindowEntry());
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->GetTraceRecord(0).SelectedChannel, m_node->GetName());
    Command(ID_MENU_START);

    EXPECT_TRUE(WaitUntil([&] { return ShownInError(window); }, LONG_WAIT))
        << "stored: " << StoredText() << ", popup lines: " << ErrorPopup(window).size();
    EXPECT_NE(CUIStatusBar::GetStateColour(CUISensors::STATE_DATA_UNREADABLE),
              CUIStatusBar::GetStateColour(CUISensors::STATE_STARTED));
    // The error lasts while the blocks stay unreadable, beyond the age at
    // which sensor errors go; no trace reaches the display meanwhile.
    EXPECT_TRUE(OutliveSensorErrors(SENSOR_MESSAGE_DATA_UNREADABLE, m_node->GetSensorId()));
    EXPECT_TRUE(ShownInError(window));
    EXPECT_TRUE(WaitUntil([&] { return Fetches() > 3; }, LONG_WAIT)) << Fetches();
    EXPECT_TRUE(ShownInError(window));
    EXPECT_EQ(window->GetTraceDisplay()->GetIntakeBlockCount(0), 0u);
    Command(ID_MENU_STOP);

    // Every "TRAC:DATA?" after the first waited for the end of a measurement
    // of its own: the event register armed anew and read until it told.
    const std::vector<std::string> sent = SentCommands();
    int fetches = 0;
    bool armed = false;
    int looks = 0;
    for (const std::string& command : sent)
    {
        if (command == "STAT:OPER:MEAS:NTR 2")
        {
            armed = true;
            looks = 0;
        }
        else if (command == "STAT:OPER:MEAS:EVEN?")
            ++looks;
        else if (command == "TRAC:DATA?")
        {
            ++fetches;
            EXPECT_TRUE(armed && looks >= 2)
                << "fetch " << fetches << " asked without waiting for a measurement";
            armed = false;
        }
    }
    EXPECT_GT(fetches, 3);
}
