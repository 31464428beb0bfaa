/*
 * Saves and loads whole task files against a test host and checks the bytes on disk, the host's
 * state and the order of its recorded events. Input comes either from SaveFixedSetUp, which saves
 * a known set-up, or from WriteTask, which appends a matching check value to handwritten XML. Each
 * test gets a fresh fixture with its own temporary folder and message box recorder. The frequency
 * settings and the chunk writer belong to neither the host nor the file object, so values set
 * there outlast both.
 */
#include "TaskFile.h"

#include "AtomicFileWrite.h"
#include "FileCRC32.h"
#include "RecordingMessageBoxes.h"
#include "TaskFileInput.h"
#include "TaskFileTestSupport.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <unistd.h>
#include <vector>

using HvTest::CTaskFileTestHost;
using HvTest::ReadFileBytes;
using HvTest::WriteFileBytes;

namespace
{
// Gives the tests a folder to write in and the two ways of producing a task file there. The
// helpers return the path, so that a test can go on to read, damage or load the file.
class TaskFileTest : public testing::Test
{
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without a
    // usable folder.
    void SetUp() override { ASSERT_TRUE(m_folder.IsValid()); }

    // Uses EXPECT because the ASSERT macros need a function that returns void. After a failed save
    // the path is still returned, and the caller's own checks fail on it.
    wxString SaveFixedSetUp(const wxString& name = wxS("fixed.tsk"))
    {
        CTaskFileTestHost host;
        HvTest::BuildFixedSetUp(host);
        const wxString path = m_folder.FileName(name.utf8_string());
        EXPECT_EQ(TASK_FILE_OK, CTaskFile().Save(path, host));
        return path;
    }

    // The text with its "CRC" replaced by the CRC-32 of what comes before.
    static std::string WithCRC(const std::string& document)
    {
        // A 32-bit value has at most ten digits (4294967295), and the format pads shorter ones
        // with spaces to ten. With the terminator that is 11 characters, which fits.
        char value[16];
        std::snprintf(value, sizeof(value), "%10lu",
                      static_cast<unsigned long>(ComputeCRC32(document.data(), document.size())));
        return document + "<CRC>" + value + "</CRC>\n";
    }

    // The document must not bring its own CRC element, as one is appended here. Calls with the
    // default name write the same file, so a second call in a test replaces the first one's
    // content.
    wxString WriteTask(const std::string& document, const wxString& name = wxS("input.tsk"))
    {
        const wxString path = m_folder.FileName(name.utf8_string());
        WriteFileBytes(path, WithCRC(document));
        return path;
    }

    // As a member it lives from before SetUp until after the test body, and so spans the writes
    // that tests make to the static values of CFrequencySettings.
    HvTest::CGlobalFrequencyGuard m_frequency;
    HvTest::CRecordingMessageBoxes m_boxes;
    HvTest::CTempFolder m_folder;
};

// A minimal set of channel settings. The trigger level of 0.002 serves as a mark: a node that
// shows it has taken its settings from the file's channel block.
const char* const ChannelBlocks = "<ChannelConfig><TriggerConfig><TriggerLevel>0.002</TriggerLevel></TriggerConfig>"
                                  "</ChannelConfig>";
} // namespace

TEST_F(TaskFileTest, SaveOfAFixedSetUpEqualsTheReviewedFileAndEndsInItsCRC)
{
    const std::string saved = ReadFileBytes(SaveFixedSetUp());
    // Compares byte for byte, so a change in indentation, element order or number format fails
    // here as well. A deliberate change of the format needs the fixture file updated with it.
    EXPECT_EQ(ReadFileBytes(wxString::FromUTF8(HvTest::FixturePath("TaskFileFixedSetUp.tsk"))), saved);

    // Searches from the end, because the check value covers what stands before the last CRC
    // element.
    const size_t crc = saved.rfind("<CRC>");
    ASSERT_NE(std::string::npos, crc);
    char expected[32];
    std::snprintf(expected, sizeof(expected), "<CRC>%10lu</CRC>\n",
                  static_cast<unsigned long>(ComputeCRC32(saved.data(), crc)));
    // The substring runs to the end of the file, so this also shows that nothing follows the CRC
    // line.
    EXPECT_EQ(expected, saved.substr(crc));
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(TaskFileTest, ASavedSetUpComesBackWholeInAFreshHost)
{
    const wxString first = SaveFixedSetUp();

    // The same two sensors connected under other names; C is not there.
    CTaskFileTestHost fresh;
    CChannelNode* b = fresh.AddConnectedSensor("KYL-40C", "200002", "X");
    b->ConnectionType = SENSOR_CONNECTION_VISA_LAN;
    fresh.AddConnectedSensor("KYL-18P", "100001", "Y");
    // Both frequency values differ from those in the file (2.4e9 and not global), so the checks
    // after the load can tell that it wrote them.
    CFrequencySettings::FrequencyGlobal = 1e9;
    CFrequencySettings::FrequencyIsGlobal = true;
    CTaskFile file;
    // VerifyCRC and Load are called on the same object here, the check first. Other tests call
    // Load alone, so the check is not a precondition.
    ASSERT_EQ(TASK_FILE_OK, file.VerifyCRC(first));
    ASSERT_EQ(TASK_FILE_OK, file.Load(first, fresh));

    // The sensors were added in the order B, A, and the load keeps the host's list order. A is
    // therefore the second node, and C, which the file adds, comes after it.
    CChannelNode* a = fresh.channels.GetFirstNode()->GetNext();
    EXPECT_EQ(wxS("A"), a->GetName());
    EXPECT_EQ("A", a->Settings.ChannelName.Get());
    EXPECT_EQ(wxS("B"), b->GetName());
    CChannelNode* c = a->GetNext();
    ASSERT_NE(nullptr, c);
    // The file names a sensor that the host does not have. The node is created all the same,
    // marked as not connected.
    EXPECT_FALSE(c->IsConnected());
    // Its settings are the task's, kept for when it is plugged in.
    EXPECT_TRUE(c->HasSettings());
    EXPECT_EQ(wxS("C"), c->GetName());
    EXPECT_EQ(SENSOR_CONNECTION_VISA_USB, c->ConnectionType);
    EXPECT_FALSE(c->Settings.EquivalentSamplingMode);
    EXPECT_EQ(wxS("A"), fresh.config.GetText());
    EXPECT_EQ(2.4e9, CFrequencySettings::FrequencyGlobal.Get());
    EXPECT_FALSE(CFrequencySettings::FrequencyIsGlobal);
    EXPECT_TRUE(fresh.measuring);
    EXPECT_EQ(wxColour(10, 20, 30), fresh.colours[ZORCOL_TRC1]);
    // The file numbers custom colours from 1, so CustomColor16 lands at index 15.
    EXPECT_EQ(wxColour(1, 2, 3), fresh.customColours[15]);
    EXPECT_EQ(*wxWHITE, fresh.customColours[1]);
    EXPECT_FALSE(fresh.loading);
    wxArrayString names;
    // The expected names follow the host's list order, B before A. C is missing from them, being a
    // node without a connected sensor.
    names.Add(wxS("B"));
    names.Add(wxS("A"));
    EXPECT_EQ(names, fresh.notifiedChannels);

    // Saved again, the set-up gives the same file: nothing was lost, the
    // node of C included. Only the list order of A and B differs, so put the
    // fresh host's nodes in the fixed set-up's order by saving both from
    // hosts built in that order.
    const wxString second = m_folder.FileName("second.tsk");
    ASSERT_EQ(TASK_FILE_OK, CTaskFile().Save(second, fresh));
    const std::string again = ReadFileBytes(second);
    // Looks for single parts instead of comparing whole files, since this host lists B before A
    // and the first file does not.
    for (const char* part : {"<ChannelName>C</ChannelName>", "<SensorSerialNumber>300003</SensorSerialNumber>",
                             "<Tag>continuous</Tag>", "<Tag>trace</Tag>", "<CustomColor16>rgb(1, 2, 3)</CustomColor16>"})
        EXPECT_NE(std::string::npos, again.find(part)) << part;

    CTaskFileTestHost ordered;
    // With 100001 added before 200002 the list order matches the fixed set-up, which makes the
    // byte comparison below possible.
    ordered.AddConnectedSensor("KYL-18P", "100001", "Y");
    ordered.AddConnectedSensor("KYL-40C", "200002", "X")->ConnectionType = SENSOR_CONNECTION_VISA_LAN;
    ASSERT_EQ(TASK_FILE_OK, CTaskFile().Load(first, ordered));
    const wxString third = m_folder.FileName("third.tsk");
    ASSERT_EQ(TASK_FILE_OK, CTaskFile().Save(third, ordered));
    // Load followed by Save must reproduce the file exactly. A setting that is saved but not
    // loaded shows up here if its value differs from the host's initial one.
    EXPECT_EQ(ReadFileBytes(first), ReadFileBytes(third));
}

TEST_F(TaskFileTest, TheCheckValueCoversEveryByteBeforeItWithCrLfReadAsLf)
{
    const wxString path = SaveFixedSetUp();
    const std::string saved = ReadFileBytes(path);
    EXPECT_EQ(TASK_FILE_OK, CTaskFile().VerifyCRC(path));

    // Expands each LF to CR LF and leaves the stored check value as computed over the LF text.
    // Verification succeeds only if the pairs are counted as single LFs.
    std::string crlf;
    for (const char c : saved)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const wxString crlfPath = m_folder.FileName("crlf.tsk");
    WriteFileBytes(crlfPath, crlf);
    EXPECT_EQ(TASK_FILE_OK, CTaskFile().VerifyCRC(crlfPath));
    CTaskFileTestHost fromCrlf;
    ASSERT_EQ(TASK_FILE_OK, CTaskFile().Load(crlfPath, fromCrlf));
    const wxString resaved = m_folder.FileName("resaved.tsk");
    CTaskFileTestHost fromLf;
    ASSERT_EQ(TASK_FILE_OK, CTaskFile().Load(path, fromLf));
    ASSERT_EQ(TASK_FILE_OK, CTaskFile().Save(resaved, fromCrlf));
    const wxString resavedLf = m_folder.FileName("resavedLf.tsk");
    ASSERT_EQ(TASK_FILE_OK, CTaskFile().Save(resavedLf, fromLf));
    // The two resaved files are compared with each other and not with the original, because these
    // hosts start without the connected sensors. The line endings of the input are then the one
    // difference between the two paths.
    EXPECT_EQ(ReadFileBytes(resavedLf), ReadFileBytes(resaved));

    // One way to spoil a good file, with a label that is printed when the check lets it pass.
    struct SDamage
    {
        const char* what;
        std::string text;
    };
    std::string changedByte = saved;
    // Turns the serial number 100001 into 700001. The XML stays well formed, so the check value is
    // what reveals the change.
    changedByte[changedByte.find("100001")] = '7';
    std::string changedCRC = saved;
    // Flips the lowest bit of the last digit, which turns 6 into 7 or 7 into 6. The result is
    // still a digit, so the stored value is a readable number that does not match.
    changedCRC[changedCRC.rfind("</CRC>") - 1] ^= 1;
    const size_t crcStart = saved.rfind("<CRC>");
    // Covers a wrong match, a CRC that is absent or not in last place, values that are no 32-bit
    // number (4294967296 is one above the largest), and files that are cut short or empty.
    const SDamage damages[] = {
        {"one byte", changedByte},
        {"stored value", changedCRC},
        {"no CRC", saved.substr(0, crcStart)},
        {"CRC not last", saved + "<Extra>1</Extra>\n"},
        {"CRC not a number", saved.substr(0, crcStart) + "<CRC>12a</CRC>\n"},
        {"CRC too large", saved.substr(0, crcStart) + "<CRC>4294967296</CRC>\n"},
        {"truncated", saved.substr(0, saved.size() / 2)},
        {"empty", ""},
    };
    for (const SDamage& damage : damages)
    {
        const wxString damaged = m_folder.FileName("damaged.tsk");
        WriteFileBytes(damaged, damage.text);
        EXPECT_EQ(TASK_FILE_FAILED, CTaskFile().VerifyCRC(damaged)) << damage.what;
    }
    // A file that cannot be opened gives the same result as a damaged one.
    EXPECT_EQ(TASK_FILE_FAILED, CTaskFile().VerifyCRC(m_folder.FileName("missing.tsk")));

    // Hand-written files: the check value found after UTF-8 text and tabs on
    // its line, and after lines ended by a lone CR.
    for (const std::string& document : {std::string("<Version>0.61</Version><Name>\xCE\xA9\t\xC3\xBC</Name>\t \t"),
                                        std::string("<Version>0.61</Version>\r<Globals/>\n\r<Color/>\n")})
        EXPECT_EQ(TASK_FILE_OK, CTaskFile().VerifyCRC(WriteTask(document)));

    // A stored 0 is what older programs wrote when their check failed.
    const wxString zero = m_folder.FileName("zero.tsk");
    // The zero is padded to ten characters like any other check value. It is accepted although the
    // content before it is intact and has a different CRC.
    WriteFileBytes(zero, saved.substr(0, crcStart) + "<CRC>         0</CRC>\n");
    EXPECT_EQ(TASK_FILE_OK, CTaskFile().VerifyCRC(zero));
}

TEST_F(TaskFileTest, FilesOlderThanTheOldestVersionReadAreRefusedChangingNothing)
{
    struct SCase
    {
        const char* version;
        bool accepted;
    };
    // An absent version and one that is not a number count as too old. A decimal comma and a
    // lower-case element name are accepted, and 0.61 itself is still allowed.
    const SCase cases[] = {{"<Version>0.60</Version>", false}, {"", false},      {"<Version>nan</Version>", false},
                           {"<Version>0.61</Version>", true},  {"<Version>0,61</Version>", true},
                           {"<version>0.7</version>", true},   {"<Version>1.0</Version>", true}};
    for (const SCase& c : cases)
    {
        // A new recorder for each case, so that a box is charged to the version that caused it.
        HvTest::CRecordingMessageBoxes boxes;
        CTaskFileTestHost host;
        host.AddWindow(4, 2, "open");
        const wxString path =
            WriteTask(std::string(c.version) + "\n<Globals><Timeslots><NumOfTimeslots>3</NumOfTimeslots>"
                                               "</Timeslots></Globals>\n");
        CTaskFile file;
        EXPECT_EQ(c.accepted ? TASK_FILE_OK : TASK_FILE_FAILED, file.Load(path, host)) << c.version;
        // The caller tells a refusal, once: the load shows nothing.
        EXPECT_TRUE(boxes.Boxes().empty()) << c.version;
        EXPECT_EQ(!c.accepted, file.IsRefusedAsOld()) << c.version;
        // The check refuses an old file for its age, whatever its check
        // value (an old one written as 0 included).
        for (const char* crc : {"", "<CRC>         0</CRC>\n"})
        {
            const wxString checkedPath = m_folder.FileName("checked.tsk");
            // The empty string stands for a correct check value, computed by WithCRC. The other
            // entry is appended as it is, which gives the stored 0.
            WriteFileBytes(checkedPath, crc[0] ? std::string(c.version) + "\n" + crc
                                               : WithCRC(std::string(c.version) + "\n"));
            CTaskFile checked;
            EXPECT_EQ(c.accepted ? TASK_FILE_OK : TASK_FILE_FAILED, checked.VerifyCRC(checkedPath))
                << c.version;
            EXPECT_EQ(!c.accepted, checked.IsRefusedAsOld()) << c.version;
            EXPECT_EQ(c.accepted ? wxString()
                                 : wxString(wxS("Older than version 0.61, the oldest this program reads")),
                      checked.GetFailure());
        }
        if (c.accepted)
        {
            // The count of 3 from the file shows that an accepted load really applied its content.
            EXPECT_EQ(3, host.config.m_timeslotParams.NumOfTimeslots);
            continue;
        }
        EXPECT_EQ(wxS("Older than version 0.61, the oldest this program reads"), file.GetFailure());
        // The file asked for 3 timeslots, but the host still has its initial 8. Its window is
        // still open and no event was recorded, so the refusal came before the load touched
        // anything.
        EXPECT_EQ(8, host.config.m_timeslotParams.NumOfTimeslots);
        EXPECT_EQ(1u, host.windows.size());
        EXPECT_TRUE(host.events.empty());
    }
}

TEST_F(TaskFileTest, GlobalsTakeTheirReadDefaultsAndMissingPartsStay)
{
    CTaskFileTestHost host;
    // Values are set on both sides of each rule: some belong to blocks that the file leaves out
    // and must stay, others to blocks that are present but empty.
    host.config.m_gateParams[0].GateStart = 1.0;
    host.config.m_gateParams[1].FenceLength = 2.0;
    host.config.m_pulseMeasParams.Distal = 50.0;
    host.config.SetText(wxS("B"));
    host.measuring = true;
    CFrequencySettings::FrequencyGlobal = 3e9;
    const wxString path = WriteTask("<Version>0.61</Version>\n<GLOBALS>"
                                    "<Gate1><FenceConfigs/></Gate1>"
                                    "<Gate2><GateConfigs/></Gate2>"
                                    "<Timeslots><NominalWidth>1e-3</NominalWidth></Timeslots>"
                                    "</GLOBALS>\n<FrequencyGlobal></FrequencyGlobal>\n"
                                    "<GlobalStartFlag/>\n<MasterTrigger></MasterTrigger>\n");
    ASSERT_EQ(TASK_FILE_OK, CTaskFile().Load(path, host));
    EXPECT_EQ(1.0, host.config.m_gateParams[0].GateStart);   // no "GateConfigs"
    EXPECT_EQ(1e-5, host.config.m_gateParams[1].GateLength); // read default
    EXPECT_EQ(2.0, host.config.m_gateParams[1].FenceLength); // no "FenceConfigs"
    // The Timeslots block is present without this number, so the read default of 16 applies. It
    // differs from the 8 of a new host, which proves that the value was written.
    EXPECT_EQ(16, host.config.m_timeslotParams.NumOfTimeslots);
    EXPECT_EQ(1e-3, host.config.m_timeslotParams.NominalWidth);
    EXPECT_EQ(50.0, host.config.m_pulseMeasParams.Distal); // no "Pulse"
    // An element that is present but empty leaves the frequency and the measuring flag alone,
    // whereas an empty MasterTrigger sets the text to None.
    EXPECT_EQ(3e9, CFrequencySettings::FrequencyGlobal.Get());
    EXPECT_TRUE(host.measuring);
    EXPECT_EQ(wxS("None"), host.config.GetText());

    const wxString outOfRange = WriteTask(
        "<Version>0.61</Version>\n<Globals><Timeslots><NumOfTimeslots>100000</NumOfTimeslots></Timeslots>"
        "<Pulse><Algorithm>7</Algorithm></Pulse></Globals>\n<FrequencyGlobal>1e999</FrequencyGlobal>\n");
    ASSERT_EQ(TASK_FILE_OK, CTaskFile().Load(outOfRange, host));
    // The same host is loaded again and already holds 16 and 3e9, so these checks show that
    // neither 100000 nor the overflowing 1e999 got in. The unknown algorithm 7 ends as the
    // histogram.
    EXPECT_EQ(16, host.config.m_timeslotParams.NumOfTimeslots);
    EXPECT_EQ(CPulseMeasParams::ALGORITHM_HISTOGRAM, host.config.m_pulseMeasParams.Algorithm);
    EXPECT_EQ(3e9, CFrequencySettings::FrequencyGlobal.Get());
}

TEST_F(TaskFileTest, ChannelNamesFromTheFileAreShortUpperCaseAndUnique)
{
    struct SCase
    {
        const char* fileName;
        const char* loaded;
    };
    // The free names go by the table: "B" and "C" are taken below.
    // A sensor without a name was never taken: it gets none (nullptr).
    const SCase cases[] = {{"ABCD", "ABC"}, {"x9", "X9"}, {"A-1", "A"}, {"", nullptr}, {"\xC3\x84", "A"}};
    for (const SCase& c : cases)
    {
        CTaskFileTestHost host;
        host.AddConnectedSensor("KYL-18P", "1", "B");
        host.AddConnectedSensor("KYL-18P", "2", "C");
        const wxString path =
            WriteTask(std::string("<Version>0.61</Version>\n<ChannelAssignmentNode><Sensor><ChannelName>") +
                      c.fileName +
                      "</ChannelName><SensorType>KYL-99</SensorType><SensorSerialNumber>9</SensorSerialNumber>"
                      "</Sensor></ChannelAssignmentNode>\n");
        ASSERT_EQ(TASK_FILE_OK, CTaskFile().Load(path, host));
        // The two connected sensors occupy the first two nodes, so a channel added from the file
        // is the third. The pointer is null when nothing was added.
        CChannelNode* added = host.channels.GetFirstNode()->GetNext()->GetNext();
        if (!c.loaded)
        {
            // GoogleTest evaluates the streamed text only when the check fails, and in that case
            // added is not null.
            EXPECT_EQ(nullptr, added) << "named " << added->GetName();
            continue;
        }
        ASSERT_NE(nullptr, added);
        EXPECT_EQ(wxString::FromAscii(c.loaded), added->GetName()) << c.fileName;
        EXPECT_FALSE(added->IsConnected());
    }

    // A connected sensor takes the file's name; a connected channel the
    // file does not name, and that carries the same name, gets a free one.
    CTaskFileTestHost host;
    host.AddConnectedSensor("KYL-18P", "1", "B");
    host.AddConnectedSensor("KYL-18P", "2", "C");
    const wxString path = WriteTask(std::string("<Version>0.61</Version>\n<ChannelAssignmentNode>"
                                                "<Sensor><ChannelName>C</ChannelName><SensorType>KYL-18P</SensorType>"
                                                "<SensorSerialNumber>1</SensorSerialNumber></Sensor>"
                                                "<Channel0><SensorType>KYL-18P</SensorType>"
                                                "<SensorSerialNumber>1</SensorSerialNumber>") +
                                    ChannelBlocks + "</Channel0></ChannelAssignmentNode>\n");
    ASSERT_EQ(TASK_FILE_OK, CTaskFile().Load(path, host));
    CChannelNode* first = host.channels.GetFirstNode();
    // Serial number 1 changes from B to C as the file says. Serial number 2 held C until then and
    // moves to A, even though B has become free too.
    EXPECT_EQ(wxS("C"), first->GetName());
    EXPECT_EQ("C", first->Settings.ChannelName.Get());
    // The Channel0 block is matched to the node by sensor type and serial number, not by the name,
    // which the block does not carry.
    EXPECT_EQ(0.002, first->Settings.Trigger.TriggerLevel.Get());
    EXPECT_EQ(wxS("A"), first->GetNext()->GetName());
    EXPECT_EQ("A", first->GetNext()->Settings.ChannelName.Get());
    EXPECT_EQ(2, host.channels.GetNodeCount());
}

TEST_F(TaskFileTest, AFileNamesAtMostTheLimitOfChannels)
{
    std::string document = "<Version>0.61</Version>\n<ChannelAssignmentNode>";
    // The sensors share the name A and differ in serial number, so they count as twelve separate
    // channels against a limit of ten.
    for (int i = 0; i < 12; ++i)
        document += "<Sensor><ChannelName>A</ChannelName><SensorType>T</SensorType><SensorSerialNumber>" +
                    std::to_string(i) + "</SensorSerialNumber></Sensor>";
    for (int i = 0; i < 12; ++i)
        document += "<Channel" + std::to_string(i) + "><SensorType>T</SensorType><SensorSerialNumber>" +
                    std::to_string(i) + "</SensorSerialNumber>" + ChannelBlocks + "</Channel" + std::to_string(i) + ">";
    document += "</ChannelAssignmentNode>\n";
    CTaskFileTestHost host;
    CTaskFile file;
    file.SetMaxChannels(10);
    ASSERT_EQ(TASK_FILE_OK, file.Load(WriteTask(document), host));
    EXPECT_EQ(10, host.channels.GetNodeCount());
    int withBlocks = 0;
    for (CChannelNode* node = host.channels.GetFirstNode(); node; node = node->GetNext())
        withBlocks += node->Settings.Trigger.TriggerLevel.Get() == 0.002 ? 1 : 0;
    // Each of the ten nodes has its settings, so the limit does not leave a channel without the
    // block that belongs to it.
    EXPECT_EQ(10, withBlocks);
}

// The blocks follow the windows' tabs (here: the list), whichever is
// active; the file names the active one's block where its tab is not the
// last, and the load activates that window last, after the others were
// deactivated.
TEST_F(TaskFileTest, WindowBlocksAreWrittenInTabOrderAndTheActiveOneIsActivatedAgain)
{
    CTaskFileTestHost host;
    host.AddWindow(1, 1, "first");
    host.AddWindow(4, 5, "second");
    host.AddWindow(4, 6, "third");
    // Kind 7 is not written, which is why the file counts three windows although the host has
    // four.
    host.AddWindow(7, 2, "unknown kind");
    host.active = 1;
    const wxString path = m_folder.FileName("windows.tsk");
    ASSERT_EQ(TASK_FILE_OK, CTaskFile().Save(path, host));
    const std::string saved = ReadFileBytes(path);
    EXPECT_NE(std::string::npos, saved.find("<NoOfMeasurementWindow>3</NoOfMeasurementWindow>"));
    // The host's index starts at 0 and the number in the file at 1, so index 1 is written as 2.
    EXPECT_NE(std::string::npos, saved.find("<ActiveMeasWindow>2</ActiveMeasWindow>"));
    // The search text includes the line breaks and indentation, which ties the window type to the
    // block of that number.
    const size_t first = saved.find("<MeasWindow1>\n        <WindowPara>\n            <TypeOfWindow>1</TypeOfWindow>");
    const size_t second = saved.find("<MeasWindow2>\n        <WindowPara>\n            <TypeOfWindow>4</TypeOfWindow>");
    const size_t third = saved.find("<MeasWindow3>");
    ASSERT_NE(std::string::npos, first);
    ASSERT_NE(std::string::npos, second);
    ASSERT_NE(std::string::npos, third);
    EXPECT_LT(saved.find("<Tag>first</Tag>"), saved.find("<Tag>second</Tag>"));
    EXPECT_LT(saved.find("<Tag>second</Tag>"), saved.find("<Tag>third</Tag>"));
    EXPECT_EQ(std::string::npos, saved.find("unknown kind"));

    CTaskFileTestHost loaded;
    loaded.AddWindow(1, 1, "closed by the load");
    ASSERT_EQ(TASK_FILE_OK, CTaskFile().Load(path, loaded));
    // The load works in passes over the windows and not window by window: it reads them all,
    // finishes them once the channel controls exist, and runs the pending step after loading is
    // off. Activation follows, with the other windows deactivated first. A step moved to another
    // pass fails this comparison.
    const std::vector<std::string> expected = {
        "close all",      "channels loaded", "loading on",     "read first",     "read second",
        "read third",     "channel controls", "finish first",  "finish second",  "finish third",
        "trigger levels", "loading off",     "colours",        "pending first",  "pending second",
        "pending third",  "deactivate first", "deactivate third", "activate second", "frequencies"};
    EXPECT_EQ(expected, loaded.events);
    EXPECT_EQ(1, loaded.active);

    // A file without the element (written before it was) activates its last
    // window.
    std::string older = saved.substr(0, saved.find("<CRC>"));
    const size_t element = older.find("<ActiveMeasWindow>");
    // Removes the element up to its line break. The CRC was cut off before, because WriteTask adds
    // one that fits the shortened text.
    older.erase(element, older.find('\n', element) - element);
    CTaskFileTestHost fromOlder;
    ASSERT_EQ(TASK_FILE_OK, CTaskFile().Load(WriteTask(older), fromOlder));
    // Index 2 is the last of the three loaded windows.
    EXPECT_EQ(2, fromOlder.active);

    // With the active window's tab the last, the file is as such files have
    // always been: no number, the active window's block the last.
    host.active = 2;
    // The active window is now the third. The fourth is of the kind that is not written, so the
    // active window's block is the last in the file.
    ASSERT_EQ(TASK_FILE_OK, CTaskFile().Save(path, host));
    EXPECT_EQ(std::string::npos, ReadFileBytes(path).find("<ActiveMeasWindow>"));
}

TEST_F(TaskFileTest, UnusableWindowBlocksCreateNothing)
{
    // The blocks fail for different reasons: an unknown type, no MeasurementPara, no type, and a
    // name that does not start with MeasWindow. The measwindowX block is taken, so neither the
    // letter case nor what follows the prefix matters.
    const wxString path = WriteTask(
        "<Version>0.61</Version>\n<MeasurementWindowNode>"
        "<MeasWindow1><WindowPara><TypeOfWindow>9</TypeOfWindow></WindowPara><MeasurementPara/></MeasWindow1>"
        "<MeasWindow2><WindowPara><TypeOfWindow>4</TypeOfWindow></WindowPara></MeasWindow2>"
        "<MeasWindow3><WindowPara/><MeasurementPara/></MeasWindow3>"
        "<measwindowX><WindowPara><TypeOfWindow>4</TypeOfWindow><IsMaximized>1</IsMaximized></WindowPara>"
        "<MeasurementPara><Tag>kept</Tag></MeasurementPara>"
        "<RecorderPara><RecorderTrack><SourceName>Avg</SourceName><SourceUnit>dBm</SourceUnit>"
        "<SourcePanel>2</SourcePanel></RecorderTrack><RecorderTrack><SourceName>Peak</SourceName>"
        "</RecorderTrack></RecorderPara></measwindowX>"
        "<Window4><WindowPara><TypeOfWindow>1</TypeOfWindow></WindowPara><MeasurementPara/></Window4>"
        "</MeasurementWindowNode>\n");
    CTaskFileTestHost host;
    CTaskFile file;
    ASSERT_EQ(TASK_FILE_OK, file.Load(path, host));
    ASSERT_EQ(1u, host.windows.size());
    EXPECT_EQ("kept", host.windows[0].tag);
    EXPECT_TRUE(file.IsMaximized());
    const std::vector<std::string>& events = host.events;
    // The second track gives neither unit nor panel, so it is recorded with an empty unit and
    // panel 0.
    EXPECT_NE(events.end(), std::find(events.begin(), events.end(), "tracks kept Avg|dBm@2 Peak|@0"));
    EXPECT_NE(events.end(), std::find(events.begin(), events.end(), "maximize kept"));
}

TEST_F(TaskFileTest, OnlyTheWindowsWhoseBlocksSaySoAreMaximised)
{
    std::string blocks;
    // The maximised window stands in the middle, so a flag carried over to the next block or
    // applied to the last window would show.
    for (const char* tag : {"plain", "maximised", "last"})
        blocks += std::string("<MeasWindow><WindowPara><TypeOfWindow>4</TypeOfWindow><IsMaximized>") +
                  (std::string(tag) == "maximised" ? "1" : "0") +
                  "</IsMaximized></WindowPara><MeasurementPara><Tag>" + tag +
                  "</Tag></MeasurementPara></MeasWindow>";
    CTaskFileTestHost host;
    ASSERT_EQ(TASK_FILE_OK, CTaskFile().Load(WriteTask("<Version>0.61</Version>\n<MeasurementWindowNode>" +
                                                       blocks + "</MeasurementWindowNode>\n"),
                                             host));
    std::vector<std::string> maximised;
    for (const std::string& event : host.events)
        if (event.rfind("maximize ", 0) == 0)
            maximised.push_back(event);
    EXPECT_EQ(std::vector<std::string>{"maximize maximised"}, maximised);
}

namespace
{
// The host's calls of what a save asks and tells.
std::vector<std::string> SaveQuestions(const CTaskFileTestHost& host)
{
    // The host records its other events in the same list, so the entries about saving are picked
    // out by their prefix, in the order they happened.
    std::vector<std::string> asked;
    for (const std::string& event : host.events)
        if (event.rfind("startup file: ", 0) == 0 || event.rfind("save failed: ", 0) == 0)
            asked.push_back(event);
    return asked;
}
} // namespace

// The question is the host's: the task file, run without any window as here,
// asks it and shows no box of its own, so no modal loop runs inside a save.
TEST_F(TaskFileTest, SavingOverTheStartupUserFileAsksTheHostFirst)
{
    const wxString path = m_folder.FileName("startup.tsk");
    WriteFileBytes(path, "old");
    CTaskFileTestHost host;
    // Makes the path about to be saved the start-up file, which is what triggers the question.
    host.startupUserFile = path;

    host.overwriteStartupFile = false;
    // A refusal has its own result, distinct from a failure, and the old content stays. The events
    // show no failure message for it either.
    EXPECT_EQ(TASK_FILE_SAVE_DECLINED, CTaskFile().Save(path, host));
    EXPECT_EQ("old", ReadFileBytes(path));
    EXPECT_EQ(std::vector<std::string>{"startup file: no"}, SaveQuestions(host));

    host.overwriteStartupFile = true;
    EXPECT_EQ(TASK_FILE_OK, CTaskFile().Save(path, host));
    EXPECT_EQ(TASK_FILE_OK, CTaskFile().VerifyCRC(path));
    // Any other path: no question.
    EXPECT_EQ(TASK_FILE_OK, CTaskFile().Save(path + wxS("x"), host));
    // Three saves gave two questions. The one to the other path was not asked about.
    EXPECT_EQ((std::vector<std::string>{"startup file: no", "startup file: yes"}), SaveQuestions(host));
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

namespace
{
// Stands in for the function that writes a chunk of the file. It really writes the first half and
// then reports an error, as when a device fails in the middle of a save.
long FailPartWay(int descriptor, const void* data, std::size_t length)
{
    const long written = static_cast<long>(::write(descriptor, data, length / 2));
    (void)written;
    // Set after the write, because that call may change errno itself. This value is the reason the
    // host is told.
    errno = EIO;
    return -1;
}
} // namespace

TEST_F(TaskFileTest, AFailedSaveKeepsTheOldFileAndTellsTheHostWhy)
{
    CTaskFileTestHost host;
    HvTest::BuildFixedSetUp(host);
    // The folder gone is never created, so this save fails with ENOENT before there is any file to
    // write to.
    const wxString missingFolder = m_folder.FileName("gone/task.tsk");
    EXPECT_EQ(TASK_FILE_FAILED, CTaskFile().Save(missingFolder, host));

    const wxString path = m_folder.FileName("task.tsk");
    WriteFileBytes(path, "old content");
    SetFileChunkWriter(&FailPartWay);
    // The check is an EXPECT, so the test goes on after a failure and the next line still resets
    // the writer. Otherwise later saves would fail too.
    EXPECT_EQ(TASK_FILE_FAILED, CTaskFile().Save(path, host));
    SetFileChunkWriter(nullptr);
    EXPECT_EQ("old content", ReadFileBytes(path));
    // One file in the folder means that the half-written data left no temporary file behind.
    ASSERT_EQ(1u, m_folder.List().size());
    // Each failed save is told once, with its path and the system's text for the error: the
    // missing folder first, then the write that broke off.
    EXPECT_EQ((std::vector<std::string>{
                  "save failed: " + missingFolder.utf8_string() + ": " + wxSysErrorMsgStr(ENOENT).utf8_string(),
                  "save failed: " + path.utf8_string() + ": " + wxSysErrorMsgStr(EIO).utf8_string()}),
              SaveQuestions(host));
    EXPECT_TRUE(m_boxes.Boxes().empty());
    EXPECT_EQ(wxS("The task file\n") + path + wxS("\ncould not be saved: ") + wxSysErrorMsgStr(EIO),
              TaskFileSaveErrorText(path, wxSysErrorMsgStr(EIO)));
}

TEST_F(TaskFileTest, InputBeyondTheLimitsIsRefused)
{
    std::string deep = "<Version>0.61</Version>\n";
    // The nesting is well formed and the file gets a correct check value, so it is the depth that
    // has it refused.
    for (int i = 0; i < 5000; ++i)
        deep += "<a>";
    for (int i = 0; i < 5000; ++i)
        deep += "</a>";
    const wxString deepPath = WriteTask(deep, wxS("deep.tsk"));

    const wxString hugePath = m_folder.FileName("huge.tsk");
    {
        std::string huge = "<Version>0.61</Version>\n<Pad>";
        // The padding alone is as long as the limit, so the elements around it put the file over.
        // Its check value is correct, which rules out a mismatch as the reason.
        huge.append(TaskFileMaxSize, 'x');
        WriteFileBytes(hugePath, WithCRC(huge + "</Pad>\n"));
    }
    for (const wxString& path : {deepPath, hugePath})
    {
        CTaskFileTestHost host;
        EXPECT_EQ(TASK_FILE_FAILED, CTaskFile().VerifyCRC(path));
        EXPECT_EQ(TASK_FILE_FAILED, CTaskFile().Load(path, host));
        // The host saw no event, not even the closing of its windows, so the limits are applied
        // before the load changes anything.
        EXPECT_TRUE(host.events.empty());
    }
    EXPECT_TRUE(m_boxes.Boxes().empty());
}
