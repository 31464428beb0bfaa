#include "DLSensorComm.h"

#include "../Common/FakeVisaQueryAccess.h"

#include <gtest/gtest.h>

TEST(DeviceScanFilterTest, OnlyAvailableMeasurementSensorsOfTheDriverAreListed)
{
    struct Case
    {
        const char* name;
        const char* type;
        int32_t state;
        bool withVisa;
        bool listed;
    };
    const Case cases[] = {
        {"HVKYL::KYL-18P::1", "KYL-18P", 1, false, true},
        {"HVKYL::KYL-18P::1", "KYL-18P", 1, true, true},
        {"HVKYL::X::1", "KYL Firmware Update", 1, false, false},
        {"HVKYL::X::1", "Firmware Update 2", 1, false, false},
        {"HVKYL::X::1", "BOOT-KYL", 1, false, false},
        {"HVKYL::X::1", "BOOT-KYLM", 1, false, false},
        {"HVKYL::X::1", "KYL-18FU", 1, false, false},
        {"HVKYL::X::1", "KYL-18kyl", 1, false, true},
        {"HVKYL::X::1", "KYL-FUP", 1, false, true},
        {"HVKYL::KYL-18P::1", "KYL-18P", 0, false, false},
        {"HVKYL::KYL-18P::1", "KYL-18P", 2, false, false},
        // Other names belong to sensors of the newer command set: VISA's.
        {"NRX::KYL-18P::1", "KYL-18P", 1, false, true},
        {"NRX::KYL-18P::1", "KYL-18P", 1, true, false},
        {"USB0::0x0b7e::0x00E2::1", "KYL-18P", 1, true, false},
        {"USB0::0x0b7e::0x00E1::1", "KYL-18P", 1, true, true},
    };
    for (const Case& c : cases)
    {
        HvTest::CFakeVisaQueryAccess visa;
        visa.SetInitialized(c.withVisa);
        EXPECT_EQ(CDLSensorComm::IsListedDevice(c.name, c.type, c.state), c.listed)
            << c.name << " / " << c.type << " / " << c.state << " / " << c.withVisa;
    }
}
