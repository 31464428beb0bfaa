// Discovery end to end: our VISA library, loaded by the access layer from the
// program's folder, finds two simulated LAN sensors over HiSLIP on two
// loopback hosts. A suite of its own: the layer stays loaded with our library
// until the process ends (see below), apart from the scripted-library tests.
#include "HvKylSimProcess.h"
#include "TemporaryConfig.h"
#include "VisaLibrary.h"
#include "VisaSensorList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
// Points the access layer at the library it would take from the program's
// folder (a system VISA, where one is installed, would come first). The layer
// is not destroyed: our library keeps a table of its objects for the life of
// the process, which unloading it would turn into a reported leak.
class COwnVisaLibrary
{
public:
    COwnVisaLibrary()
    {
        const std::string path(GetVisaLibraryCandidates().back().utf8_str());
        setenv(VISA_LIBRARY_ENVIRONMENT_VARIABLE, path.c_str(), 1);
    }
    ~COwnVisaLibrary()
    {
        VisaSensorList::DestroyInstance();
        unsetenv(VISA_LIBRARY_ENVIRONMENT_VARIABLE);
    }
};
} // namespace

TEST(VisaDiscoveryEndToEndTest, TwoLanSensorsOnTwoLoopbackHostsAreFoundWithTheirIdentities)
{
    HvTest::CTemporaryConfig store;
    unsetenv(VISA_LIBRARY_ENVIRONMENT_VARIABLE);
    COwnVisaLibrary ownLibrary;
    HvTest::CHvKylSimProcess first;
    HvTest::CHvKylSimProcess second;
    ASSERT_TRUE(first.Start("127.0.0.2", {"--type", "KYL4PN", "--serial", "200001", "--firmware", "3.5.12"}));
    ASSERT_TRUE(second.Start("127.0.0.3", {"--type", "KYL8TS", "--serial", "200002", "--firmware", "2.10"}));
    ASSERT_TRUE(VisaLibrary::GetInstance()->IsInitialized());

    // A third resource where nothing listens is skipped.
    wxArrayString resources;
    resources.Add(wxString::FromUTF8(first.Resource()));
    resources.Add(wxT("TCPIP0::127.0.0.4::hislip0::INSTR"));
    resources.Add(wxString::FromUTF8(second.Resource()));
    WriteVisaResources({true, true, true}, resources);

    const auto& found = VisaSensorList::GetInstance()->Reload();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_STREQ(found[0].ResourceName, first.Resource().c_str());
    EXPECT_EQ(found[0].ConnectionType, 4);
    EXPECT_STREQ(found[0].SensorType, "KYL4PN");
    EXPECT_STREQ(found[0].SerialNumber, "200001");
    EXPECT_EQ(found[0].FirmwareVersion, 30512);
    EXPECT_EQ(found[0].SensorHandle, 0u);
    EXPECT_STREQ(found[1].ResourceName, second.Resource().c_str());
    EXPECT_STREQ(found[1].SensorType, "KYL8TS");
    EXPECT_STREQ(found[1].SerialNumber, "200002");
    EXPECT_EQ(found[1].FirmwareVersion, 21000);

    EXPECT_EQ(first.Stop(), 0);
    EXPECT_EQ(second.Stop(), 0);
}
