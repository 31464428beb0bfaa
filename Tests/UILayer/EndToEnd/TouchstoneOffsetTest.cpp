// A two-port file as the offset file of a LAN sensor (hvkylsim) and a USB
// sensor of the driver simulator, both measuring a CW carrier of -10 dBm at
// 1 GHz: the offset sent compensates the file's S21, and both channels read
// the power at the path's input. A suite of its own: the VISA layer stays
// loaded with our library until the process ends.
#include "LanSensorsFixture.h"

#include "CSRepository.h"
#include "ContinuousNumericDisplayDCPanel.h"
#include "ContinuousNumericalDisplay.h"
#include "GlobalFrequencyGuard.h"
#include "TempFolder.h"
#include "UIChannelSettingsDlg.h"

#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/treebook.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace HvTest;

namespace
{
class TouchstoneOffsetTest : public CLanSensorsTest
{
protected:
    void SetUp() override
    {
        CLanSensorsTest::SetUp();
        char file[] = "/tmp/touchstone-offset-log-XXXXXX";
        const int fd = mkstemp(file);
        ASSERT_GE(fd, 0);
        close(fd);
        m_lanLog = file;
        ASSERT_TRUE(
            StartLanSensor("127.0.0.2", {"--serial", "300001", "--signal",
                                         "pulse=-10 off=none noise=none duty=1", "--command-log", m_lanLog}));
        BuildFrameWithSensors("KYL-18P:100001\n", 2);
        KylSimSignal carrier{};
        carrier.pulsePowerW = 1e-4;
        carrier.periodS = 1e-3;
        carrier.dutyCycle = 1.0;
        ASSERT_EQ(KylSimSetSignal("100001", &carrier), KYL_SUCCESS);
        CFrequencySettings::FrequencyIsGlobal = true;
        CFrequencySettings::FrequencyGlobal = 1e9;
    }
    void TearDown() override
    {
        CLanSensorsTest::TearDown();
        std::remove(m_lanLog.c_str());
    }

    // The offset commands each sensor received, in order.
    static std::vector<std::string> OffsetCommands(const std::string& log)
    {
        std::vector<std::string> commands;
        std::istringstream lines(log);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("SENS:CORR:OFFS", 0) == 0)
                commands.push_back(line);
        return commands;
    }
    std::string LanLog() const
    {
        std::ifstream in(m_lanLog);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static std::string UsbLog()
    {
        std::vector<char> buffer(1 << 20);
        KylSimGetCommandLog("100001", buffer.data(), static_cast<int32_t>(buffer.size()));
        return buffer.data();
    }

    // Every channel's page in "File" mode with the path, then OK.
    void UseOffsetFileOnEveryChannel(const wxString& path)
    {
        auto* dialog = new CUIChannelSettingsDlg(m_frame, 1, wxS("UIChannelSettingsDlg"));
        wxTreebook* book = dialog->GetBook();
        for (size_t page = 0; page < book->GetPageCount(); ++page)
        {
            book->SetSelection(page);
            auto* file = dynamic_cast<wxRadioButton*>(
                dialog->GetPageControl(static_cast<int>(page), CHSET_OFFSET_FILE));
            ASSERT_NE(file, nullptr);
            file->SetValue(true);
            dynamic_cast<wxTextCtrl*>(dialog->GetPageControl(static_cast<int>(page), CHSET_OFFSET_PATH))
                ->ChangeValue(path);
        }
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(dialog->FindWindow(wxID_OK));
        dialog->GetEventHandler()->ProcessEvent(ok);
        dialog->Destroy();
        DispatchPendingEvents();
    }

    // The value the window shows for the channel, as a number; NaN while it
    // shows none.
    static double Shown(CUIContinuousNumericalFrame* window, CChannelNode* node)
    {
        CUIContinuousNumericalDisplay* display = window->GetDisplay();
        for (int k = 0; k < CUIContinuousNumericalDisplay::PANEL_COUNT; ++k)
        {
            CUIContinuousNumericDisplayDCPanel* panel = display->GetPanel(k);
            if (!panel || panel->GetFeedName(0) != node->GetName())
                continue;
            CCSLock guard(CS_CATEGORY_NUMERIC_PANEL, panel->GetLock(), "test", __LINE__);
            double value = 0.0;
            return panel->GetValueText().ToCDouble(&value) ? value : std::nan("");
        }
        return std::nan("");
    }

    CGlobalFrequencyGuard m_frequency;
    std::string m_lanLog;
};
} // namespace

// good.s2p: at 1 GHz S11 = -20 dB, S21 = -3 dB. The offset is +3 dB (the
// sensor adds it to what it measures), not S11 taken as a number, nor the
// reverse path's S12 (-30 dB) or S22.
TEST_F(TouchstoneOffsetTest, ATwoPortFileSendsMinusS21AndBothSensorsReadThePathsInput)
{
    CTempFolder folder;
    const wxString file = folder.Write("good.s2p", "# GHz S DB R 50\n"
                                                   "0.5 -20 0 -3 0 -30 0 -14 0\n"
                                                   "1 -20 0 -3 0 -30 0 -14 0\n"
                                                   "2 -20 0 -3 0 -30 0 -14 0\n");
    UseOffsetFileOnEveryChannel(file);
    CUIContinuousNumericalFrame* window = OpenMeasuringContinuousWindow();
    ASSERT_NE(window, nullptr);

    for (CChannelNode* node = m_frame->GetFirstChannelNode(); node; node = node->GetNextConnectedNode())
    {
        SCOPED_TRACE(node->IsVisaConnection() ? "LAN sensor" : "USB sensor");
        EXPECT_TRUE(WaitUntil([&] { return std::fabs(Shown(window, node) - -7.0) < 0.005; }, LONG_WAIT))
            << "shows " << Shown(window, node);
        const std::vector<std::string> sent = OffsetCommands(node->IsVisaConnection() ? LanLog() : UsbLog());
        ASSERT_GE(sent.size(), 2u);
        EXPECT_EQ(sent[sent.size() - 2], "SENS:CORR:OFFS:STAT ON");
        EXPECT_EQ(sent.back(), "SENS:CORR:OFFS 3");
    }
    Command(ID_MENU_STOP);
}
