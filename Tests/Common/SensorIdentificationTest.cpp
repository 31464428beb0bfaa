/*
 * Checks how the firmware version is read from a sensor's info text, how the one stored handle is
 * handed out by connection type, and how an identification is reset. ParseOptions both stores and
 * returns the version as a single number: first part * 10000 + second * 100 + third, so 3.5.12
 * becomes 30512.
 */
#include "SensorIdentification.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

TEST(SensorIdentificationTest, FirmwareVersionFromTheBuildLine)
{
    // A missing third part counts as 0, so 2.10 gives 21000, and a fourth part is ignored. The
    // colon may be absent, and the line need not be the first.
    const struct
    {
        const wxChar* info;
        int expected;
    } cases[] = {
        {wxT("Type:KYL4PN\nSW Build: 3.5.12\nSerial:1"), 30512},
        {wxT("SW Build:2.10"), 21000},
        {wxT("Type:X\r\n\r\nSW Build 1.2.3\r\nMore"), 10203},
        {wxT("SW Build: 4.1.2.9"), 40102},
        {wxT("SW Build: x.y"), 0},
        // Numbers too large for a version are held at a bound, not overflowed.
        {wxT("SW Build: 99999999999.99999999999.9999999999"), INT_MAX},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(wxString(test.info).ToStdString());
        CSensorIdentification identification;
        // The preset 77 shows that a build line without digits really stores 0 instead of leaving
        // the old version.
        identification.FirmwareVersion = 77;
        EXPECT_EQ(identification.ParseOptions(test.info), test.expected);
        EXPECT_EQ(identification.FirmwareVersion, test.expected);
    }
    CSensorIdentification unchanged;
    unchanged.FirmwareVersion = 30512;
    // Without an "SW Build" text the earlier version is kept and returned.
    EXPECT_EQ(unchanged.ParseOptions(wxT("Type:KYL4PN\nBuild 9.9.9")), 30512);
    EXPECT_EQ(unchanged.FirmwareVersion, 30512);
}

TEST(SensorIdentificationTest, TheHandleIsADriverHandleOrAVisaSessionByConnectionTypeOnly)
{
    CSensorIdentification identification;
    identification.SensorHandle = 0x1001;
    const struct
    {
        int connectionType;
        std::int32_t driverHandle;
        // Type 1 gives the driver handle, types 2 and 4 the VISA session; the getter that doesn't
        // fit the type returns 0, and for types 0 and 3 both do.
        std::uint32_t visaSession;
    } cases[] = {{0, 0, 0}, {1, 0x1001, 0}, {2, 0, 0x1001}, {4, 0, 0x1001}, {3, 0, 0}};
    for (const auto& test : cases)
    {
        identification.ConnectionType = test.connectionType;
        EXPECT_EQ(identification.GetDriverHandle(), test.driverHandle) << test.connectionType;
        EXPECT_EQ(identification.GetVisaSession(), test.visaSession) << test.connectionType;
    }
}

TEST(SensorIdentificationTest, ResetClearsEverythingAndTextsStayTerminated)
{
    CSensorIdentification identification;
    CSensorIdentification::CopyText(identification.ResourceName, std::string(200, 'R').c_str());
    // The text of 200 characters is cut to 127, followed by the terminator.
    EXPECT_EQ(std::string(identification.ResourceName), std::string(127, 'R'));
    CSensorIdentification::CopyText(identification.SensorType, "KYL4PN");
    // Each field gets a value other than its cleared one, so that a field missed by the reset
    // would show.
    identification.SensorHandle = 5;
    identification.ConnectionType = 2;
    identification.FirmwareVersion = 10203;
    identification.FirmwareReminderShown = true;
    identification.SystemInfo = wxT("info");

    CSensorIdentification::ResetIdentification(identification);
    EXPECT_STREQ(identification.ResourceName, "");
    EXPECT_STREQ(identification.SensorType, "");
    EXPECT_EQ(identification.SensorHandle, 0u);
    EXPECT_EQ(identification.ConnectionType, 0);
    EXPECT_EQ(identification.FirmwareVersion, 0);
    EXPECT_FALSE(identification.FirmwareReminderShown);
    EXPECT_TRUE(identification.SystemInfo.empty());
}
