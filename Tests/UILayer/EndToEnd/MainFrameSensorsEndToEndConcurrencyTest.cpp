// The main window's first device scan end to end: two sensors of the
// simulated driver and one simulated LAN sensor, reached through our VISA
// library from the program's folder, become three channels. A suite of its
// own: the VISA layer stays loaded with our library until the process ends.
#include "ChannelList.h"
#include "GuiEvents.h"
#include "HvKylSimProcess.h"
#include "KylSimControl.h"
#include "LLChannelManager.h"
#include "MainFrameIds.h"
#include "RecordingMessageBoxes.h"
#include "../TempUserFolders.h"
#include "TemporaryConfig.h"
#include "TestDisplay.h"
#include "UIMainFrame.h"
#include "UIMainFrameApp.h"
#include "VisaLibrary.h"
#include "VisaSensorList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(MainFrameSensorsEndToEndTest, TwoDriverSensorsAndALanSensorBecomeChannelsABC)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    HvTest::CTempUserFolders folders;
    HvTest::CRecordingMessageBoxes boxes;
    HvTest::CTemporaryConfig store;
    CUIMainFrameApp::SetStartupTaskFile(wxEmptyString);
    const std::string library(GetVisaLibraryCandidates().back().utf8_str());
    setenv(VISA_LIBRARY_ENVIRONMENT_VARIABLE, library.c_str(), 1);

    HvTest::CHvKylSimProcess lanSensor;
    ASSERT_TRUE(lanSensor.Start("127.0.0.2", {"--type", "KYL4PN", "--serial", "200001"}));
    wxArrayString resources;
    resources.Add(wxString::FromUTF8(lanSensor.Resource()));
    WriteVisaResources({true}, resources);
    ASSERT_EQ(KylSimReset("KYL-18P:100001,KYL-18P:100002"), KYL_SUCCESS);

    auto* frame = new CUIMainFrame(nullptr, ID_MAINFRAME, PRODUCT_TITLE, wxDefaultPosition, wxDefaultSize,
                                   wxDEFAULT_FRAME_STYLE);
    CLLChannelManager* manager = frame->GetChannelManager();
    ASSERT_TRUE(HvTest::WaitUntil(
        [&] { return manager->GetChannelCount() == 3 && frame->GetMergerThread() == nullptr; },
        std::chrono::seconds(30)));

    const struct
    {
        const char* name;
        const char* serial;
        int connection;
    } rows[] = {{"A", "100001", 1}, {"B", "100002", 1}, {"C", "200001", 4}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        CChannelNode* node = manager->GetConnectedChannelNode(row.name);
        ASSERT_NE(node, nullptr);
        EXPECT_STREQ(node->SerialNumber, row.serial);
        EXPECT_EQ(node->ConnectionType, row.connection);
        EXPECT_NE(node->SensorHandle, 0u);
        EXPECT_TRUE(node->ParamTable.IsSupported(3, 10));
    }
    // The LAN sensor described its parameters itself; its family offers
    // the four functions of (3,10).
    CChannelNode* lan = manager->GetConnectedChannelNode("C");
    EXPECT_EQ(lan->ParamTable.GetEntry(3, 10).m_choiceMask, 15u);
    EXPECT_TRUE(lan->MeasFunctionFlags[MEAS_FUNCTION_TRACE]);
    EXPECT_TRUE(frame->GetPendingSensorMessage().empty());

    frame->Close(true);
    ASSERT_TRUE(HvTest::WaitUntil([] { return CUIMainFrame::GetMainFrame() == nullptr; }));
    VisaSensorList::DestroyInstance();
    unsetenv(VISA_LIBRARY_ENVIRONMENT_VARIABLE);
    EXPECT_EQ(lanSensor.Stop(), 0);
}
