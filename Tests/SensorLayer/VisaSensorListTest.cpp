// The stored VISA sensor entries and the discovery of the sensors they name,
// against a scripted VISA library and a temporary configuration store.
#include "VisaSensorList.h"
#include "FakeVisaControl.h"
#include "TemporaryConfig.h"
#include "VisaLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using HvTest::CFakeVisa;
using HvTest::CTemporaryConfig;

namespace
{
// The two resource forms exercised by discovery: the tests below expect connection type 2 for this
// USB string and 4 for the TCPIP one. Both prefixes are upper case, which matters because
// discovery compares the prefix case-sensitively.
const std::string USB_SENSOR = "USB0::0x0B7E::0x0109::100123::INSTR";
const std::string LAN_SENSOR = "TCPIP0::127.0.0.2::hislip0::INSTR";

// Copies the array into a standard vector, so that one EXPECT_EQ compares the length, the order
// and the texts together.
std::vector<wxString> ToVector(const wxArrayString& texts)
{
    return std::vector<wxString>(texts.begin(), texts.end());
}

// Works on raw configuration entries. Each test gets its own temporary store, so entries left by
// one test cannot lengthen the list another one reads.
class VisaSensorEntriesTest : public testing::Test
{
protected:
    // Writes the value exactly as given, bypassing WriteVisaResources. That lets the reading tests
    // store malformed entries, gaps and an index beyond the last one.
    void Store(int index, const wxString& value) { m_store.Config().Write(GetVisaSensorKey(index), value); }

    CTemporaryConfig m_store;
};

// Combines a temporary store with the scripted library. Members are destroyed in reverse order, so
// the fake library goes before the store.
class VisaDiscoveryTest : public testing::Test
{
protected:
    // Runs the whole path from configuration to result: each resource is stored as in use, then
    // Reload reads the entries back and examines them in that order. The result is a reference
    // into what the shared list hands out, not a copy.
    const std::vector<CSensorIdentification>& Discover(const std::vector<std::string>& resources)
    {
        // The flags and the texts are parallel lists, row by row, so they must have the same
        // length.
        std::vector<bool> enabled(resources.size(), true);
        wxArrayString texts;
        for (const std::string& resource : resources)
            texts.Add(resource);
        WriteVisaResources(enabled, texts);
        return VisaSensorList::GetInstance()->Reload();
    }
    // Takes the resource names from the viOpen lines of the call log, in call order. Refused
    // attempts count too, since a line is logged whether or not the open succeeds.
    std::vector<std::string> OpenedResources()
    {
        std::vector<std::string> opened;
        for (const std::string& line : m_fake.Log())
        {
            // rfind with position 0 is a prefix test. In "viOpen ASRL1::INSTR mode=1 timeout=800"
            // the name starts at 7 and " mode=" is found at 19, so 12 characters are taken:
            // "ASRL1::INSTR".
            if (line.rfind("viOpen ", 0) == 0)
                opened.push_back(line.substr(7, line.find(" mode=") - 7));
        }
        return opened;
    }

    CTemporaryConfig m_store;
    CFakeVisa m_fake;
};
} // namespace

TEST_F(VisaSensorEntriesTest, ReadingStopsAtTheFirstEmptyEntryAndKeepsFlagAndResourceApart)
{
    Store(0, wxT("1|USB0::0x0B7E::0x0109::1::INSTR"));
    Store(1, wxT("0|TCPIP0::10.0.0.5::HISLIP0::INSTR"));
    Store(2, wxT(""));
    // A valid entry behind the empty one. If reading skipped gaps instead of stopping, the count
    // below would be 3.
    Store(3, wxT("1|USB0::0x0B7E::0x0109::3::INSTR"));

    std::vector<bool> enabled;
    wxArrayString resources;
    // The count covers entries that are switched off as well. Flag and resource of an entry share
    // the same index in the two lists.
    EXPECT_EQ(ReadVisaResources(enabled, resources), 2);
    EXPECT_EQ(enabled, (std::vector<bool>{true, false}));
    EXPECT_EQ(ToVector(resources), (std::vector<wxString>{wxT("USB0::0x0B7E::0x0109::1::INSTR"),
                                                          wxT("TCPIP0::10.0.0.5::HISLIP0::INSTR")}));

    // This variant drops the switched-off LAN entry, so its positions no longer match the entry
    // numbers in the store.
    wxArrayString inUse;
    EXPECT_EQ(ReadEnabledVisaResources(inUse), 1);
    EXPECT_EQ(ToVector(inUse), std::vector<wxString>{wxT("USB0::0x0B7E::0x0109::1::INSTR")});
    EXPECT_TRUE(HasEnabledVisaResources());
}

TEST_F(VisaSensorEntriesTest, EntryValuesAndEndMarkers)
{
    // Each row is stored as entry 0 with no entry after it, so the count can only be 0 or 1. The
    // flag is true for "1" before the bar, and other texts such as "2" mean not in use.
    const struct
    {
        const wxChar* stored;
        int count;
        bool enabled;
        const wxChar* resource;
    } cases[] = {
        {wxT("None"), 0, false, wxT("")},
        {wxT("USB0::1::2::3"), 1, false, wxT("")}, // no "|": no resource, not in use
        {wxT("1|"), 1, true, wxT("")},
        {wxT("1|A|B"), 1, true, wxT("A|B")}, // the text after the first "|"
        {wxT("2|USB0::1::2::3"), 1, false, wxT("USB0::1::2::3")},
        {wxT("none"), 1, false, wxT("")}, // only "None" itself ends the list
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.stored);
        Store(0, test.stored);
        std::vector<bool> enabled;
        wxArrayString resources;
        ASSERT_EQ(ReadVisaResources(enabled, resources), test.count);
        // With a count of 0 there is no element 0 to look at, so the flag and resource columns of
        // that row are not compared.
        if (test.count)
        {
            EXPECT_EQ(enabled[0], test.enabled);
            EXPECT_EQ(resources[0], test.resource);
        }
    }
    // An entry that exists but is switched off must not count as an enabled resource.
    Store(0, wxT("0|USB0::1::2::3"));
    EXPECT_FALSE(HasEnabledVisaResources());
}

TEST_F(VisaSensorEntriesTest, IndexesRunFrom00To48)
{
    // Writes 50 entries, one more than the list may hold. Index 49 is there to show that reading
    // ends after 48 even when a further entry exists.
    for (int index = 0; index <= 49; ++index)
        Store(index, wxString::Format(wxT("1|USB0::0x0B7E::0x0109::%d::INSTR"), index));
    EXPECT_EQ(GetVisaSensorKey(7), wxT("/MEVA/VisaSensors/Sens-07"));
    std::vector<bool> enabled;
    wxArrayString resources;
    EXPECT_EQ(ReadVisaResources(enabled, resources), 49);
    // The count alone would not show which entries were read; the last resource proves that the
    // run ended with index 48.
    EXPECT_EQ(resources.back(), wxT("USB0::0x0B7E::0x0109::48::INSTR"));
}

TEST_F(VisaSensorEntriesTest, WritingStoresTheRowsAndDeletesEveryEntryAfterThem)
{
    // Five old entries against three new rows: 0 to 2 must be overwritten, and 3 and 4 must be
    // deleted, or the next read would return them as extra sensors.
    for (int index = 0; index < 5; ++index)
        Store(index, wxT("1|USB0::0x0B7E::0x0109::9::INSTR"));
    // Stands alone behind a gap. A cleanup that stopped at the first missing entry would leave it
    // behind, and it would come back once the list grew up to it.
    Store(48, wxT("1|USB0::0x0B7E::0x0109::48::INSTR"));

    wxArrayString resources;
    resources.Add(wxT("USB0::0x0B7E::0x0109::1::INSTR"));
    resources.Add(wxT("TCPIP0::10.0.0.5::HISLIP0::INSTR"));
    resources.Add(wxT("USB0::0x0B7E::0x0109::3::INSTR"));
    WriteVisaResources({true, false, true}, resources);

    // What was written reached the file at once.
    const auto stored = m_store.Reopen();
    // The default "?" is returned for a missing entry, so an entry that was not written cannot
    // pass for an empty one.
    EXPECT_EQ(stored->Read(wxT("/MEVA/VisaSensors/Sens-00"), wxT("?")),
              wxT("1|USB0::0x0B7E::0x0109::1::INSTR"));
    EXPECT_EQ(stored->Read(wxT("/MEVA/VisaSensors/Sens-01"), wxT("?")),
              wxT("0|TCPIP0::10.0.0.5::HISLIP0::INSTR"));
    EXPECT_EQ(stored->Read(wxT("/MEVA/VisaSensors/Sens-02"), wxT("?")),
              wxT("1|USB0::0x0B7E::0x0109::3::INSTR"));
    // Checks each index up to the end, not just the next one, because the stale entry 48 is out of
    // reach of a normal read.
    for (int index = 3; index < VISA_SENSOR_ENTRY_COUNT; ++index)
        EXPECT_FALSE(stored->HasEntry(GetVisaSensorKey(index))) << index;

    // No rows: the entries and their group go.
    WriteVisaResources({}, wxArrayString());
    // The store is reopened once more because the earlier object was obtained before this second
    // write.
    EXPECT_FALSE(m_store.Reopen()->HasGroup(wxT("/MEVA/VisaSensors")));
}

TEST_F(VisaSensorEntriesTest, MoreThan49RowsStoreTheFirst49)
{
    wxArrayString resources;
    // 60 rows are offered for 49 places. The surplus 11 are dropped, and the rows that fit are
    // still stored.
    for (int index = 0; index < 60; ++index)
        resources.Add(wxString::Format(wxT("USB0::0x0B7E::0x0109::%d::INSTR"), index));
    WriteVisaResources(std::vector<bool>(60, true), resources);
    std::vector<bool> enabled;
    wxArrayString read;
    EXPECT_EQ(ReadVisaResources(enabled, read), 49);
    // Needs its own check: reading ends at index 48, so the count of 49 above would be the same if
    // a surplus entry had been written.
    EXPECT_FALSE(m_store.Config().HasEntry(wxT("/MEVA/VisaSensors/Sens-49")));
}

TEST(VisaSensorNoStoreTest, WithoutAConfigurationStoreThereAreNoResourcesAndNothingIsWritten)
{
    // Has to live until the end of the test, since the reads, the write and the reload below all
    // run without a configuration store.
    HvTest::CNoConfig noStore;
    std::vector<bool> enabled;
    wxArrayString resources;
    EXPECT_EQ(ReadVisaResources(enabled, resources), 0);
    EXPECT_FALSE(HasEnabledVisaResources());
    resources.Add(wxT("USB0::1::2::3"));
    WriteVisaResources({true}, resources);
    // Passing false asks for the current store without creating one on demand. A null result
    // therefore shows that neither the reads nor the write created a store as a side effect.
    EXPECT_EQ(wxConfigBase::Get(false), nullptr);
    // A working VISA library is supplied, so the empty result comes from having no resources and
    // not from having no library.
    CFakeVisa fake;
    EXPECT_TRUE(VisaSensorList::GetInstance()->Reload().empty());
}

TEST(VisaSystemInfoTest, TypeAndSerialLinesGiveTrimmedTexts)
{
    // The rows cover padding, both kinds of line end, blank lines and a last line with no line
    // end. The row with " Serial:1" shows that a keyword must stand at the very start of its line.
    const struct
    {
        const wxChar* info;
        const char* type;
        const char* serial;
    } cases[] = {
        {wxT("Type:   KYL4PN\nSerial: 100123   \n"), "KYL4PN", "100123"},
        {wxT("Type:KYL4PN\r\nSerial:7\r\n"), "KYL4PN", "7"},
        {wxT("Type:A\nType:B\n\n\nSerial:1\nSerial:2"), "B", "2"}, // a later line wins
        {wxT("Manufacturer:H&V\nTYPE:X\n Serial:1"), "", ""},      // case and position count
        {wxT("Type:Model:Z\n"), "Model:Z", ""},                    // after the first colon
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(wxString(test.info).ToStdString());
        // A new object for each row, so that the empty texts expected in the last two rows cannot
        // be hidden by values from an earlier one.
        CSensorIdentification identification;
        ParseVisaSystemInfo(test.info, identification);
        EXPECT_STREQ(identification.SensorType, test.type);
        EXPECT_STREQ(identification.SerialNumber, test.serial);
    }
    // A type of 300 characters is cut to 127 and still terminated: building the std::string below
    // reads up to the terminating zero.
    CSensorIdentification longType;
    ParseVisaSystemInfo(wxT("Type:") + wxString(300, wxT('T')), longType);
    EXPECT_EQ(std::string(longType.SensorType), std::string(127, 'T'));
}

TEST_F(VisaDiscoveryTest, EachSensorIsOpenedResetAskedForItsInformationAndClosed)
{
    m_fake.AddSensor(USB_SENSOR, "Type:  KYL4PN\nSerial:  100123 \nSW Build: 3.5.12\n");
    m_fake.AddSensor(LAN_SENSOR, "Type:KYL8TS\nSerial:200456\n");

    const auto& found = Discover({USB_SENSOR, LAN_SENSOR});
    ASSERT_EQ(found.size(), 2u);
    EXPECT_STREQ(found[0].ResourceName, USB_SENSOR.c_str());
    EXPECT_EQ(found[0].ConnectionType, 2);
    EXPECT_STREQ(found[0].SensorType, "KYL4PN");
    EXPECT_STREQ(found[0].SerialNumber, "100123");
    // The firmware number packs the three parts of "SW Build: 3.5.12" as 3 * 10000 + 5 * 100 + 12
    // = 30512. The second sensor sends no such line and gets 0.
    EXPECT_EQ(found[0].FirmwareVersion, 30512);
    EXPECT_EQ(found[0].SystemInfo, wxT("Type:  KYL4PN\nSerial:  100123 \nSW Build: 3.5.12\n"));
    // Discovery closes its session again, so the identification must not carry a handle that looks
    // usable.
    EXPECT_EQ(found[0].SensorHandle, 0u);
    EXPECT_STREQ(found[1].ResourceName, LAN_SENSOR.c_str());
    EXPECT_EQ(found[1].ConnectionType, 4);
    EXPECT_STREQ(found[1].SensorType, "KYL8TS");
    EXPECT_STREQ(found[1].SerialNumber, "200456");
    EXPECT_EQ(found[1].FirmwareVersion, 0);

    // The log is shared by both sensors. Filtering by resource name checks the order of calls for
    // one sensor without fixing how the two are interleaved.
    std::vector<std::string> usbCalls;
    for (const std::string& line : m_fake.Log())
    {
        if (line.find(USB_SENSOR) != std::string::npos)
            usbCalls.push_back(line);
    }
    // The clear and the reset come before the query, so the reply is read from a sensor in a known
    // state. The log shows a line feed as a backslash and an n, hence the doubled backslash.
    EXPECT_EQ(usbCalls, (std::vector<std::string>{
                            "viOpen " + USB_SENSOR + " mode=1 timeout=800", "viClear " + USB_SENSOR,
                            "viWrite " + USB_SENSOR + " *RST\\n", "viWrite " + USB_SENSOR + " SYST:INFO?\\n",
                            "viRead " + USB_SENSOR + " 50000", "viClose " + USB_SENSOR}));
    EXPECT_EQ(m_fake.OpenObjectCount(), 0);
    EXPECT_EQ(VisaSensorList::GetInstance()->GetFoundSensors().size(), 2u);
}

TEST_F(VisaDiscoveryTest, ResourcesThatFailAreSkippedAndTheOthersStillExamined)
{
    const std::string notOpening = "USB0::0x0B7E::0x0109::1::INSTR";
    const std::string silent = "USB0::0x0B7E::0x0109::2::INSTR";
    const std::string lowerCase = "usb0::0x0b7e::0x0109::3::instr";
    const std::string serialPort = "ASRL1::INSTR";
    const std::string noLines = "TCPIP0::127.0.0.3::hislip0::INSTR";
    // 8 + 130 + 16 = 154 characters. The prefix is a valid one, so the length is the reason this
    // resource is passed over.
    const std::string tooLong = "TCPIP0::" + std::string(130, 'h') + "::hislip0::INSTR";
    const std::string locked = "TCPIP0::127.0.0.4::hislip0::INSTR";
    m_fake.AddSensor(notOpening, "Type:A\nSerial:1\n");
    // This status is the VISA timeout, which GetDiscoveryFailure is expected to report below as
    // VISA_ERROR_TMO.
    m_fake.SetOpenStatus(notOpening, static_cast<VisaStatus>(0xBFFF0015u));
    m_fake.AddSensor(locked, "Type:F\nSerial:6\n");
    m_fake.SetOpenStatus(locked, VISA_ERROR_RSRC_LOCKED);
    m_fake.AddSensor(silent, "Type:B\nSerial:2\n");
    // Opens normally and fails only when asked for its information, so its session has to be
    // closed on the failure path; the open object count at the end checks that.
    m_fake.SetReply(silent, "SYST:INFO?", "", static_cast<VisaStatus>(0xBFFF0015u));
    m_fake.AddSensor(lowerCase, "Type:C\nSerial:3\n");
    m_fake.AddSensor(serialPort, "Type:D\nSerial:4\n");
    // An answer without Type or Serial lines still counts as a sensor found. It is listed with
    // empty texts and its full information text.
    m_fake.AddSensor(noLines, "KYL sensor, no details\n");
    m_fake.AddSensor(tooLong, "Type:E\nSerial:5\n");
    m_fake.AddSensor(USB_SENSOR, "Type:KYL4PN\nSerial:100123\n");

    const auto& found =
        Discover({notOpening, silent, lowerCase, serialPort, noLines, tooLong, locked, USB_SENSOR});
    // The results keep the order of the entries, with the failed and skipped ones leaving no gaps:
    // entry 4 becomes result 0 and entry 7 becomes result 1.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_STREQ(found[0].ResourceName, noLines.c_str());
    EXPECT_STREQ(found[0].SensorType, "");
    EXPECT_STREQ(found[0].SerialNumber, "");
    EXPECT_EQ(found[0].SystemInfo, wxT("KYL sensor, no details\n"));
    EXPECT_STREQ(found[1].ResourceName, USB_SENSOR.c_str());

    // Resources of other kinds (the prefix test is case-sensitive) and resource
    // strings too long for the identification are never opened, so never reset.
    EXPECT_EQ(OpenedResources(), (std::vector<std::string>{notOpening, silent, noLines, locked, USB_SENSOR}));
    EXPECT_EQ(m_fake.OpenObjectCount(), 0);
    // Only the one whose lock another program holds is listed apart.
    EXPECT_EQ(ToVector(VisaSensorList::GetInstance()->GetLockedResources()), std::vector<wxString>{locked});
    // What each failure was is kept for the user's message.
    const VisaSensorList* list = VisaSensorList::GetInstance();
    EXPECT_EQ(list->GetDiscoveryFailure(notOpening), VISA_ERROR_TMO);
    EXPECT_EQ(list->GetDiscoveryFailure(silent), VISA_ERROR_TMO);
    EXPECT_EQ(list->GetDiscoveryFailure(locked), VISA_ERROR_RSRC_LOCKED);
    EXPECT_EQ(list->GetDiscoveryFailure(USB_SENSOR), VISA_SUCCESS);
}

// A sensor that cannot be reached is told with the reason VISA gave and what
// to check, a LAN sensor's address and port among it.
TEST(VisaSensorUnreachableMessageTest, GivesTheReasonAndAHint)
{
    const wxString lan = wxT("TCPIP0::127.0.0.2::hislip0,4881::INSTR");
    const wxString lanHint =
        wxT("Check that the sensor is switched on and reached over the network (nothing blocking its port), and "
            "that Configure > VISA Sensor Configuration names its address and port: "
            "TCPIP0::<address>::hislip0::INSTR for port 4880, TCPIP0::<address>::hislip0,<port>::INSTR for "
            "another.");
    // The known statuses give a sentence and a symbolic name, an unknown one only its number, and
    // VISA_SUCCESS no reason at all, so the message then goes straight from "cannot be reached" to
    // the full stop.
    const struct
    {
        wxString resource;
        VisaStatus status;
        wxString reason;
    } cases[] = {
        {lan, VISA_ERROR_TMO, wxT(": it did not answer in time (VISA status VI_ERROR_TMO, 0xBFFF0015)")},
        {lan, VISA_ERROR_RSRC_NFOUND,
         wxT(": nothing answers at that address (VISA status VI_ERROR_RSRC_NFOUND, 0xBFFF0011)")},
        {lan, VISA_ERROR_IO, wxT(": the connection to it failed (VISA status VI_ERROR_IO, 0xBFFF003E)")},
        {lan, static_cast<VisaStatus>(0xBFFF0072u), wxT(": VISA status 0xBFFF0072")},
        {lan, VISA_SUCCESS, wxT("")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.reason.ToStdString());
        EXPECT_EQ(VisaSensorUnreachableMessage(c.resource, c.status),
                  wxT("VISA sensor ") + c.resource + wxT(" cannot be reached") + c.reason + wxT(".\n") + lanHint);
    }
    // A USB resource gets a different hint, about the plug and the listed name, because an address
    // and port mean nothing for it.
    const wxString usb = wxT("USB0::0x0B7E::0x0109::1::INSTR");
    EXPECT_EQ(VisaSensorUnreachableMessage(usb, VISA_ERROR_RSRC_NFOUND),
              wxT("VISA sensor ") + usb +
                  wxT(" cannot be reached: nothing answers at that address (VISA status VI_ERROR_RSRC_NFOUND, "
                      "0xBFFF0011).\nCheck that the sensor is plugged in and that Configure > VISA Sensor "
                      "Configuration names it as the VISA library lists it."));
}

TEST(VisaDiscoveryOfAHeldSensorTest, IsAskedOverTheProgramsOwnSessionWhileItsConnectionLasts)
{
    // The program's session holds the sensor's lock, so a second one would
    // be refused; one whose connection is gone lost the lock with it.
    const struct
    {
        const char* name;
        VisaStatus clearStatus;
        // When the clear on the held session succeeds, the same session is used for the rest and
        // there is no viOpen or viClose. When it reports a lost connection, discovery opens a
        // session of its own and closes that one afterwards.
        std::vector<std::string> calls; // with "#" for the held session's resource
    } cases[] = {
        {"connected",
         VISA_SUCCESS,
         {"viClear #", "viWrite # *RST\\n", "viWrite # SYST:INFO?\\n", "viRead # 50000"}},
        {"connection gone",
         VISA_ERROR_CONN_LOST,
         {"viClear #", "viOpen # mode=1 timeout=800", "viClear #", "viWrite # *RST\\n",
          "viWrite # SYST:INFO?\\n", "viRead # 50000", "viClose #"}},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        CFakeVisa fake;
        fake.AddSensor(LAN_SENSOR, "Type:KYL8TS\nSerial:200456\n");
        fake.SetClearStatus(LAN_SENSOR, test.clearStatus);
        VisaSession held = 0;
        ASSERT_EQ(VisaLibrary::GetInstance()->Open(LAN_SENSOR, VISA_OPEN_TIMEOUT_MS, &held), VISA_SUCCESS);
        // Lets discovery in and hands it the caller's session through the third parameter. The
        // lock parameter stays untouched, since this test has no guard to pass on.
        class CHeldFence : public IVisaDiscoveryFence
        {
        public:
            explicit CHeldFence(VisaSession session) : m_session(session) {}
            bool Enter(const wxString&, std::unique_lock<std::recursive_mutex>&, uint32_t& session) override
            {
                session = m_session;
                return true;
            }

        private:
            VisaSession m_session;
        } fence(held);
        // Taken after the held session was opened, so that its own viOpen is not counted among the
        // calls of discovery.
        const size_t before = fake.Log().size();
        wxArrayString resources;
        resources.Add(LAN_SENSOR);

        // This overload is given the resources directly, so the test needs no configuration store.
        const auto& found = VisaSensorList::GetInstance()->Reload(resources, &fence);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_STREQ(found[0].SerialNumber, "200456");
        std::vector<std::string> calls;
        const std::vector<std::string> log = fake.Log();
        for (size_t line = before; line < log.size(); ++line)
        {
            std::string call = log[line];
            const size_t at = call.find(LAN_SENSOR);
            if (at != std::string::npos)
                call.replace(at, LAN_SENSOR.size(), "#");
            calls.push_back(call);
        }
        EXPECT_EQ(calls, test.calls);
        // The held session stays open for its owner.
        EXPECT_EQ(fake.OpenObjectCount(), 1);
        // Discovery leaves the held session alone, so the test closes it itself, before the fake
        // library ends with this round.
        VisaLibrary::GetInstance()->Close(held);
    }
}

TEST_F(VisaDiscoveryTest, OnlyResourcesInUseAreExaminedAndEachReloadStartsAfresh)
{
    m_fake.AddSensor(USB_SENSOR, "Type:KYL4PN\nSerial:100123\n");
    m_fake.AddSensor(LAN_SENSOR, "Type:KYL8TS\nSerial:200456\n");
    wxArrayString resources;
    resources.Add(USB_SENSOR);
    resources.Add(LAN_SENSOR);
    // Both sensors would answer, so the flag alone decides that the USB one is left out.
    WriteVisaResources({false, true}, resources);

    VisaSensorList* list = VisaSensorList::GetInstance();
    ASSERT_EQ(list->Reload().size(), 1u);
    EXPECT_STREQ(list->GetFoundSensors()[0].ResourceName, LAN_SENSOR.c_str());
    EXPECT_EQ(ToVector(list->GetResources()), std::vector<wxString>{wxString(LAN_SENSOR)});

    // Reloading with both switched off must replace the earlier result. If the list only added to
    // it, the LAN sensor would still be there.
    WriteVisaResources({false, false}, resources);
    EXPECT_TRUE(list->Reload().empty());
    EXPECT_EQ(list->FindSensors(), 0);
}

TEST_F(VisaDiscoveryTest, AFenceKeepsDiscoveryAwayFromAResourceOrHoldsItsGuardMeanwhile)
{
    // A caller that holds one sensor busy: that one is refused; for the
    // other the caller's lock is held while discovery talks to it.
    class CFence : public IVisaDiscoveryFence
    {
    public:
        bool Enter(const wxString& resource, std::unique_lock<std::recursive_mutex>& hold, uint32_t&) override
        {
            // Recorded before the refusal, so the list shows that discovery asks for each
            // resource, including the one it is then denied.
            Asked.push_back(resource.ToStdString());
            if (resource == USB_SENSOR)
                return false;
            // Moves ownership of the lock into the caller's object. It stays held after Enter
            // returns and is released when discovery lets go of that object.
            hold = std::unique_lock<std::recursive_mutex>(Lock);
            return true;
        }
        std::recursive_mutex Lock;
        std::vector<std::string> Asked;
    } fence;
    m_fake.AddSensor(USB_SENSOR, "Type:KYL4PN\nSerial:100123\n");
    m_fake.AddSensor(LAN_SENSOR, "Type:KYL8TS\nSerial:200456\n");
    wxArrayString resources;
    resources.Add(USB_SENSOR);
    resources.Add(LAN_SENSOR);
    WriteVisaResources({true, true}, resources);

    const auto& found = VisaSensorList::GetInstance()->Reload(&fence);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_STREQ(found[0].ResourceName, LAN_SENSOR.c_str());
    EXPECT_EQ(fence.Asked, (std::vector<std::string>{USB_SENSOR, LAN_SENSOR}));
    // The refused sensor was neither opened nor reset.
    EXPECT_EQ(OpenedResources(), std::vector<std::string>{LAN_SENSOR});
    // The guard was given back: another thread can take the lock.
    bool released = false;
    // The try has to come from another thread: a recursive mutex can be locked again by the thread
    // that holds it, so trying here would succeed even if the guard had been kept. The join makes
    // the result safe to read afterwards.
    std::thread(
        [&]
        {
            released = fence.Lock.try_lock();
            if (released)
                fence.Lock.unlock();
        })
        .join();
    EXPECT_TRUE(released);
}

TEST(VisaDiscoveryWithoutVisaTest, NothingIsFoundAndNothingIsSaid)
{
    CTemporaryConfig store;
    // In this mode the fake is a library that discovery does not use at all: the log stays empty,
    // without even an attempt to open the sensor.
    CFakeVisa fake(CFakeVisa::WITHOUT_CLEAR);
    fake.AddSensor(USB_SENSOR, "Type:KYL4PN\nSerial:100123\n");
    wxArrayString resources;
    resources.Add(USB_SENSOR);
    // The sensor is stored as in use, so the empty result cannot come from an empty list.
    WriteVisaResources({true}, resources);
    EXPECT_TRUE(VisaSensorList::GetInstance()->Reload().empty());
    EXPECT_TRUE(fake.Log().empty());
}
