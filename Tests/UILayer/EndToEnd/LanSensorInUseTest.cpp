// Two programs that list the same LAN sensor (one simulated LAN sensor,
// hvkylsim): the main window of this process and the real program as child
// processes with settings of their own. The first to take the sensor keeps
// it; the other is refused, names the sensor with the reason and sends it
// nothing, until the holder lets it go by closing or by losing its
// connection. A suite of its own: the VISA layer stays loaded with our
// library until the process ends.
#include "LanSensorsFixture.h"

#include "ProgramProcess.h"
#include "SensorMessageWindow.h"
#include "TempFolder.h"
#include "VisaSensorList.h"
#include "X11Windows.h"

#include <wx/fileconf.h>
#include <wx/filename.h>

#include <csignal>
#include <fstream>
#include <sstream>

using namespace HvTest;

namespace
{
// The real program in a child process, with a home of its own whose
// settings list the LAN sensor as its VISA sensor in use.
class CProgramBeside
{
public:
    bool Start(const std::string& resource)
    {
        const wxString root = wxString::FromUTF8(m_home.Path());
        const wxString folder = root + wxS("/config/Halvik");
        if (!m_home.IsValid() || !wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
            return false;
        {
            wxFileConfig settings(wxEmptyString, wxEmptyString, folder + wxS("/Halvik.conf"), wxEmptyString,
                                  wxCONFIG_USE_LOCAL_FILE);
            settings.Write(GetVisaSensorKey(0), wxS("1|") + wxString::FromUTF8(resource));
            if (!settings.Flush())
                return false;
        }
        return m_process.Start({{"HOME", m_home.Path()},
                                {"XDG_CONFIG_HOME", m_home.Path() + "/config"},
                                {"XDG_DATA_HOME", m_home.Path() + "/data"},
                                {"HVKYL_SIM", "KYL-18P:100009"}});
    }
    CProgramProcess& Process() { return m_process; }

private:
    CTempFolder m_home;
    CProgramProcess m_process;
};

class LanSensorInUseTest : public CLanSensorsTest
{
protected:
    void SetUp() override
    {
        CLanSensorsTest::SetUp();
        ASSERT_TRUE(m_log.IsValid());
        ASSERT_TRUE(StartLanSensor("127.0.0.2", {"--serial", "300003", "--command-log", LogPath()}));
        // The programs beside this one load our VISA library too.
        UseOurVisaLibrary();
    }

    std::string LogPath() const { return m_log.File("commands.log"); }
    // What the sensor received, one command a line.
    std::string Commands() const
    {
        std::ifstream file(LogPath());
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // Whether a program that took the sensor has set it up since the log
    // held `before`: its device merge stops the sensor first.
    bool SetUpSince(const std::string& before) const
    {
        const std::string now = Commands();
        return now.compare(0, before.size(), before) == 0 &&
               now.find("INIT:CONT OFF\n", before.size()) != std::string::npos;
    }
    std::string Resource() { return Lan(0).Resource(); }
    CChannelNode* LanNode() const
    {
        for (CChannelNode* node = m_frame->GetFirstChannelNode(); node; node = node->GetNext())
            if (node->IsVisaConnection())
                return node;
        return nullptr;
    }
    // A device scan of the main window, to its end.
    void ScanDevices()
    {
        m_frame->OnDeviceChanged();
        ASSERT_TRUE(WaitUntil(
            [&]
            {
                return m_frame->GetMergerThread() == nullptr && !m_frame->IsDeviceChainRunning() &&
                       m_frame->GetPendingDeviceChangeCount() == 0;
            },
            LONG_WAIT));
        DispatchPendingEvents();
    }

    CTempFolder m_log;
    CX11Windows m_x11;
};

// How the program that holds the sensor lets it go.
enum class EHolderEnd
{
    Closes,
    IsKilled
};

class LanSensorHeldByAnotherProgramTest : public LanSensorInUseTest,
                                          public testing::WithParamInterface<EHolderEnd>
{
};
} // namespace

TEST_F(LanSensorInUseTest, AProgramStartedBesideTheHolderIsRefusedAndSendsNothingUntilTheHolderCloses)
{
    ASSERT_TRUE(m_x11.IsOpen());
    // This main window takes the sensor, sets it up and then leaves it be.
    BuildFrameWithSensors("", 1);
    ASSERT_NE(LanNode(), nullptr);
    ASSERT_NE(LanNode()->GetVisaSession(), 0u);
    const std::string heldLog = Commands();
    ASSERT_NE(heldLog.find("INIT:CONT OFF\n"), std::string::npos);

    // A second program starts: it tells its user in a window of its own and
    // sends the sensor nothing at all, not even a reset.
    CProgramBeside second;
    ASSERT_TRUE(second.Start(Resource()));
    EXPECT_NE(m_x11.WaitForWindow(second.Process().Pid(), std::string(wxString(PRODUCT_TITLE).utf8_str()),
                                  std::chrono::seconds(60)),
              0u)
        << second.Process().StandardError();
    EXPECT_EQ(Commands(), heldLog);

    // The holder closes: a program started later gets the sensor.
    m_frame->Close(true);
    ASSERT_TRUE(WaitUntil([] { return CUIMainFrame::GetMainFrame() == nullptr; }, LONG_WAIT));
    const std::string closedLog = Commands();
    CProgramBeside third;
    ASSERT_TRUE(third.Start(Resource()));
    EXPECT_TRUE(WaitUntil([&] { return SetUpSince(closedLog); }, LONG_WAIT))
        << third.Process().StandardError();
    EXPECT_FALSE(second.Process().HasSanitizerReport()) << second.Process().StandardError();
    EXPECT_FALSE(third.Process().HasSanitizerReport()) << third.Process().StandardError();
}

TEST_P(LanSensorHeldByAnotherProgramTest, IsNamedInUseAndTakenAtTheNextScanOnceTheHolderIsGone)
{
    CProgramBeside holder;
    ASSERT_TRUE(holder.Start(Resource()));
    ASSERT_TRUE(WaitUntil([&] { return SetUpSince(""); }, LONG_WAIT)) << holder.Process().StandardError();

    // One sensor of the driver beside it, which this window takes.
    BuildFrameWithSensors("KYL-18P:100001\n", 1);
    ASSERT_TRUE(WaitUntil([&] { return !m_frame->GetSensorMessageWindows().empty(); }, LONG_WAIT));
    const std::vector<CSensorMessageWindow*> messages = m_frame->GetSensorMessageWindows();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]->GetMessageText(),
              wxS("Sensor '") + wxString::FromUTF8(Resource()) + wxS("' is in use!"));
    // Its channel is neither present nor open, as a driver sensor's in use.
    CChannelNode* lan = LanNode();
    if (lan)
    {
        EXPECT_FALSE(lan->IsPresent());
        EXPECT_EQ(lan->GetVisaSession(), 0u);
    }

    if (GetParam() == EHolderEnd::Closes)
    {
        ::kill(holder.Process().Pid(), SIGTERM);
        EXPECT_TRUE(holder.Process().WaitForExit(LONG_WAIT));
        EXPECT_TRUE(holder.Process().Exited() && holder.Process().ExitCode() == 0)
            << holder.Process().DescribeEnd() << "\n"
            << holder.Process().StandardError();
    }
    else
    {
        // Its connection is lost without a word: the sensor lets the lock go.
        holder.Process().Kill();
    }
    const std::string before = Commands();
    ScanDevices();
    lan = LanNode();
    ASSERT_NE(lan, nullptr);
    EXPECT_TRUE(lan->IsConnected());
    EXPECT_NE(lan->GetVisaSession(), 0u);
    EXPECT_TRUE(SetUpSince(before));
    EXPECT_EQ(m_frame->GetChannelManager()->GetChannelCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(HolderEnds, LanSensorHeldByAnotherProgramTest,
                         testing::Values(EHolderEnd::Closes, EHolderEnd::IsKilled),
                         [](const testing::TestParamInfo<EHolderEnd>& info) {
                             return info.param == EHolderEnd::Closes ? std::string("Closes")
                                                                     : std::string("IsKilled");
                         });
