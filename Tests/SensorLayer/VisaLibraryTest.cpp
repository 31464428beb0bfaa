// The VISA access layer against a scripted VISA library, loaded through the
// layer's real loading path.
#include "VisaLibrary.h"
#include "FakeVisaControl.h"
#include "RecordingMessageBoxes.h"
#include "SensorCommTestSupport.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using HvTest::CFakeVisa;

namespace
{
const std::string USB_A = "USB0::0x0B7E::0x0100::100001::INSTR";
const std::string USB_B = "USB0::0x0B7E::0x0100::100002::INSTR";
const std::string LAN_A = "TCPIP0::127.0.0.2::hislip0::INSTR";
constexpr VisaStatus VI_SUCCESS_MAX_CNT = 0x3FFF0006;
constexpr VisaStatus VI_ERROR_TMO = static_cast<VisaStatus>(0xBFFF0015u);
constexpr VisaStatus VI_ERROR_IO = static_cast<VisaStatus>(0xBFFF003Eu);

bool Contains(const std::vector<std::string>& log, const std::string& entry)
{
    return std::find(log.begin(), log.end(), entry) != log.end();
}

int CountPrefix(const std::vector<std::string>& log, const std::string& prefix)
{
    return static_cast<int>(std::count_if(
        log.begin(), log.end(), [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }));
}

// Restores the override variable as the test found it.
class CEnvironmentScope
{
public:
    CEnvironmentScope()
    {
        const char* value = std::getenv(VISA_LIBRARY_ENVIRONMENT_VARIABLE);
        m_had = value != nullptr;
        if (value)
            m_value = value;
    }
    ~CEnvironmentScope()
    {
        if (m_had)
            setenv(VISA_LIBRARY_ENVIRONMENT_VARIABLE, m_value.c_str(), 1);
        else
            unsetenv(VISA_LIBRARY_ENVIRONMENT_VARIABLE);
    }

private:
    bool m_had = false;
    std::string m_value;
};

class VisaLibraryTest : public testing::Test
{
protected:
    VisaLibrary& Visa()
    {
        VisaLibrary* visa = VisaLibrary::GetInstance();
        EXPECT_TRUE(visa->IsInitialized());
        return *visa;
    }
    VisaSession OpenSession(const std::string& resource)
    {
        VisaSession session = 0;
        EXPECT_EQ(Visa().Open(resource, 800, &session), VISA_SUCCESS);
        EXPECT_NE(session, 0u);
        return session;
    }

    HvTest::CRecordingMessageBoxes m_boxes;
    CFakeVisa m_fake;
};
} // namespace

TEST(VisaTextTest, EveryByteOfAReplyKeepsItsCharacterBothWays)
{
    // Sensors may answer with bytes above 127 (a unit sign in Latin-1, a
    // corrupted reply): each is the character of that code, whatever the
    // user's locale, and converts back to the same byte.
    std::string bytes;
    for (int value = 1; value < 256; ++value)
        bytes.push_back(static_cast<char>(value));
    const wxString text = FromVisaText(bytes.data(), bytes.size());
    ASSERT_EQ(text.length(), bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i)
        EXPECT_EQ(static_cast<unsigned long>(text[i].GetValue()), static_cast<unsigned char>(bytes[i])) << i;
    EXPECT_EQ(ToVisaText(text), bytes);
}

TEST(VisaLibraryCandidatesTest, OverrideAloneWhenAbsoluteElseSystemVisaThenOursFromTheProgramFolder)
{
    CEnvironmentScope restore;
    const wxString ownLibrary =
        wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + wxT("/libHvVisa32.so");
    const std::vector<wxString> fallback = {wxT("libvisa.so"), wxT("libvisa.so.0"), wxT("libiovisa.so"),
                                            ownLibrary};

    setenv(VISA_LIBRARY_ENVIRONMENT_VARIABLE, "/opt/visa/libmyvisa.so", 1);
    EXPECT_EQ(GetVisaLibraryCandidates(), std::vector<wxString>{wxT("/opt/visa/libmyvisa.so")});

    // A relative path would depend on the working directory: ignored.
    setenv(VISA_LIBRARY_ENVIRONMENT_VARIABLE, "libmyvisa.so", 1);
    EXPECT_EQ(GetVisaLibraryCandidates(), fallback);

    unsetenv(VISA_LIBRARY_ENVIRONMENT_VARIABLE);
    EXPECT_EQ(GetVisaLibraryCandidates(), fallback);
    EXPECT_TRUE(wxFileName(fallback.back()).IsAbsolute());
}

TEST_F(VisaLibraryTest, LoadsTheLibraryAndOpensTheResourceManagerOnceWithoutAMessage)
{
    EXPECT_TRUE(Visa().IsInitialized());
    EXPECT_EQ(VisaLibrary::GetInstance(), &Visa());
    EXPECT_EQ(CountPrefix(m_fake.Log(), "viOpenDefaultRM"), 1);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST(VisaLibraryUnusableTest, WithoutLibraryOrWithoutViClearEverythingAnswersSystemError)
{
    HvTest::CRecordingMessageBoxes boxes;
    for (const bool withLibrary : {false, true})
    {
        CFakeVisa fake(CFakeVisa::WITHOUT_CLEAR);
        fake.AddDevice(USB_A);
        if (!withLibrary)
            setenv(VISA_LIBRARY_ENVIRONMENT_VARIABLE, "/nonexistent/libvisa-missing.so", 1);
        SCOPED_TRACE(withLibrary ? "library without viClear" : "no library");

        VisaLibrary* visa = VisaLibrary::GetInstance();
        EXPECT_FALSE(visa->IsInitialized());
        VisaSession session = 77;
        EXPECT_EQ(visa->Open(wxString(USB_A), 800, &session), VISA_ERROR_SYSTEM_ERROR);
        EXPECT_EQ(visa->Close(session), VISA_ERROR_SYSTEM_ERROR);
        EXPECT_EQ(session, 77u);
        EXPECT_EQ(visa->Clear(session), VISA_ERROR_SYSTEM_ERROR);
        EXPECT_EQ(visa->Write(session, wxT("*RST")), VISA_ERROR_SYSTEM_ERROR);
        wxString text = wxT("SYST:INFO?");
        EXPECT_EQ(visa->Query(session, text), VISA_ERROR_SYSTEM_ERROR);
        EXPECT_EQ(text, wxT("SYST:INFO?"));
        EXPECT_EQ(visa->QueryInt(session, wxT("SENS:AVER:COUN?"), -5), -5);
        wxString resource = wxT("unchanged");
        EXPECT_EQ(visa->FindFirst(wxT("USB?*"), resource), VISA_ERROR_SYSTEM_ERROR);
        EXPECT_EQ(visa->FindNext(resource), VISA_ERROR_SYSTEM_ERROR);
        EXPECT_EQ(resource, wxT("unchanged"));
        if (!withLibrary)
        {
            std::uint32_t timeout = 5;
            EXPECT_EQ(visa->GetTimeout(session, &timeout), VISA_ERROR_SYSTEM_ERROR);
            EXPECT_EQ(visa->SetTimeout(session, 100), VISA_ERROR_SYSTEM_ERROR);
        }
        // The resource manager is never opened, and nothing is said.
        EXPECT_EQ(CountPrefix(fake.Log(), "viOpenDefaultRM"), 0);
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

// The failure goes to the sensor events' handler, which the main window
// implements; the layer itself shows no box.
TEST(VisaLibraryResourceManagerTest, AFailingResourceManagerIsToldOnceThroughTheSensorEvents)
{
    struct SCase
    {
        const char* name;
        VisaStatus status;
        VisaSession session;
    };
    const SCase cases[] = {{"error status", VI_ERROR_IO, 0},
                           {"zero session", VISA_SUCCESS, 0},
                           {"error status with a session", VI_ERROR_IO, 0x100}};
    HvTest::CRecordingMessageBoxes boxes;
    HvTest::CRecordingSensorEventHandler events;
    VisaLibrary::AttachEventHandler(&events);
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        CFakeVisa fake;
        fake.SetDefaultRM(test.status, test.session);
        EXPECT_FALSE(VisaLibrary::GetInstance()->IsInitialized());
        VisaLibrary::GetInstance();
    }
    VisaLibrary::DetachEventHandler();
    const auto told = events.VisaFailures();
    ASSERT_EQ(told.size(), 3u);
    for (const auto& failure : told)
        EXPECT_EQ(failure.text, wxT("Cannot initialize VISA Resource Manager"));
    EXPECT_TRUE(boxes.Boxes().empty());
}

// A layer made before the main window listens keeps its failure for it.
TEST(VisaLibraryResourceManagerTest, AFailureNoHandlerHeardIsToldToTheNextOneAttached)
{
    HvTest::CRecordingMessageBoxes boxes;
    HvTest::CRecordingSensorEventHandler early;
    HvTest::CRecordingSensorEventHandler later;
    {
        CFakeVisa fake;
        fake.SetDefaultRM(VI_ERROR_IO, 0);
        EXPECT_FALSE(VisaLibrary::GetInstance()->IsInitialized());
        VisaLibrary::AttachEventHandler(&early);
        VisaLibrary::DetachEventHandler();
        VisaLibrary::AttachEventHandler(&later);
        VisaLibrary::DetachEventHandler();
    }
    ASSERT_EQ(early.VisaFailures().size(), 1u);
    EXPECT_EQ(early.VisaFailures()[0].text, wxT("Cannot initialize VISA Resource Manager"));
    EXPECT_TRUE(later.VisaFailures().empty());
    EXPECT_TRUE(boxes.Boxes().empty());

    // A layer that comes up tells nothing.
    CFakeVisa fake;
    VisaLibrary::AttachEventHandler(&later);
    EXPECT_TRUE(VisaLibrary::GetInstance()->IsInitialized());
    VisaLibrary::DetachEventHandler();
    EXPECT_TRUE(later.VisaFailures().empty());
}

TEST_F(VisaLibraryTest, OpenCloseAndClearReachTheLibraryWithTheirArguments)
{
    m_fake.AddDevice(USB_A);
    VisaSession session = OpenSession(USB_A);
    EXPECT_EQ(Visa().Clear(session), VISA_SUCCESS);
    EXPECT_EQ(Visa().Close(session), VISA_SUCCESS);
    EXPECT_EQ(session, 0u);

    VisaSession missing = 5;
    EXPECT_LT(Visa().Open(wxT("USB0::0x1::0x2::3::INSTR"), 250, &missing), 0);

    const auto log = m_fake.Log();
    EXPECT_TRUE(Contains(log, "viOpen " + USB_A + " mode=1 timeout=800"));
    EXPECT_TRUE(Contains(log, "viClear " + USB_A));
    EXPECT_TRUE(Contains(log, "viClose " + USB_A));
    EXPECT_TRUE(Contains(log, "viOpen USB0::0x1::0x2::3::INSTR mode=1 timeout=250"));
    EXPECT_EQ(m_fake.OpenObjectCount(), 0);
}

TEST_F(VisaLibraryTest, WriteEndsEveryTextWithExactlyOneNewline)
{
    m_fake.AddDevice(USB_A);
    const VisaSession session = OpenSession(USB_A);
    const struct
    {
        const wxChar* text;
        const char* sent;
        std::uint32_t count;
    } cases[] = {{wxT("*RST\n"), "*RST\\n", 5}, {wxT("*RST"), "*RST\\n", 5}, {wxT(""), "\\n", 1}};
    for (const auto& test : cases)
    {
        std::uint32_t written = 0;
        EXPECT_EQ(Visa().Write(session, test.text, &written), VISA_SUCCESS);
        EXPECT_EQ(written, test.count);
        EXPECT_EQ(m_fake.Log().back(), "viWrite " + USB_A + " " + test.sent);
    }
}

TEST_F(VisaLibraryTest, ReadCutsALongReplyAtTheBufferAndNeverBelievesAnOverstatedCount)
{
    m_fake.AddDevice(USB_A);
    m_fake.SetLongReply(USB_A, "TRAC:DATA?", 60000, 'x');
    const VisaSession session = OpenSession(USB_A);

    ASSERT_EQ(Visa().Write(session, wxT("TRAC:DATA?")), VISA_SUCCESS);
    m_fake.SetOverstatedReadCount(100000);
    wxString reply = wxT("old");
    std::uint32_t read = 0;
    const VisaStatus status = Visa().Read(session, reply, &read);
    EXPECT_EQ(status, VI_SUCCESS_MAX_CNT);
    EXPECT_TRUE(IsVisaSuccess(status));
    EXPECT_EQ(reply.length(), VISA_READ_BUFFER_SIZE);
    EXPECT_EQ(reply, wxString(VISA_READ_BUFFER_SIZE, wxT('x')));
    EXPECT_EQ(read, VISA_READ_BUFFER_SIZE);
    EXPECT_EQ(m_fake.Log().back(), "viRead " + USB_A + " 50000");

    // The rest of the reply comes with the next read, in pieces of the size
    // asked for; nothing is written beyond them.
    unsigned char bytes[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(Visa().ReadBinary(session, bytes, 4, &read), VI_SUCCESS_MAX_CNT);
    EXPECT_EQ(read, 4u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 8), std::string("xxxx\1\1\1\1", 8));
}

TEST_F(VisaLibraryTest, ReadBinaryRefusesAMissingBufferAndZeroesTheBufferItIsGiven)
{
    m_fake.AddDevice(USB_A);
    const VisaSession session = OpenSession(USB_A);
    unsigned char bytes[4] = {9, 9, 9, 9};
    std::uint32_t read = 3;
    EXPECT_EQ(Visa().ReadBinary(session, nullptr, 4, &read), static_cast<VisaStatus>(0xBFFF004Eu));
    EXPECT_EQ(Visa().ReadBinary(session, bytes, 0, &read), static_cast<VisaStatus>(0xBFFF004Eu));
    EXPECT_EQ(read, 0u);
    // Nothing pending: the library times out, and the buffer is zeroed.
    EXPECT_EQ(Visa().ReadBinary(session, bytes, 4, &read), VI_ERROR_TMO);
    EXPECT_EQ(std::count(bytes, bytes + 4, 0), 4);
}

TEST_F(VisaLibraryTest, QueryReplacesTheCommandByTheReplyOrKeepsItWhenTheWriteFails)
{
    m_fake.AddDevice(USB_A);
    m_fake.SetReply(USB_A, "SYST:INFO?", "Type:KYL4PN\nSerial:100001\n");
    const VisaSession session = OpenSession(USB_A);

    wxString text = wxT("SYST:INFO?");
    EXPECT_EQ(Visa().Query(session, text), VISA_SUCCESS);
    EXPECT_EQ(text, wxT("Type:KYL4PN\nSerial:100001\n"));

    m_fake.SetWriteStatus(USB_A, VI_ERROR_IO);
    text = wxT("SYST:INFO?");
    EXPECT_EQ(Visa().Query(session, text), VI_ERROR_IO);
    EXPECT_EQ(text, wxT("SYST:INFO?"));
}

TEST_F(VisaLibraryTest, QueryIntReadsTheLeadingIntegerOrAnswersTheDefault)
{
    m_fake.AddDevice(USB_A);
    const struct
    {
        const char* reply;
        VisaStatus readStatus;
        long expected;
    } cases[] = {{"  -42,abc\n", VISA_SUCCESS, -42}, {"+17", VISA_SUCCESS, 17},
                 {"abc", VISA_SUCCESS, 0},           {"", VISA_SUCCESS, 99},
                 {"12", VI_ERROR_TMO, 99},           {"99999999999999999999999", VISA_SUCCESS, LONG_MAX}};
    const VisaSession session = OpenSession(USB_A);
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.reply);
        m_fake.SetReply(USB_A, "SENS:AVER:COUN?", test.reply, test.readStatus);
        EXPECT_EQ(Visa().QueryInt(session, wxT("SENS:AVER:COUN?"), 99), test.expected);
    }
    m_fake.SetReply(USB_A, "SENS:AVER:COUN?", "5");
    m_fake.SetWriteStatus(USB_A, VI_ERROR_IO);
    EXPECT_EQ(Visa().QueryInt(session, wxT("SENS:AVER:COUN?"), 99), 99);
}

TEST_F(VisaLibraryTest, TimeOutIsTheTimeOutAttributeInMilliseconds)
{
    m_fake.AddDevice(LAN_A);
    const VisaSession session = OpenSession(LAN_A);
    std::uint32_t timeout = 1;
    EXPECT_EQ(Visa().GetTimeout(session, &timeout), VISA_SUCCESS);
    EXPECT_EQ(timeout, 2000u);
    EXPECT_EQ(Visa().SetTimeout(session, 800), VISA_SUCCESS);
    EXPECT_EQ(m_fake.Log().back(), "viSetAttribute " + LAN_A + " " + std::to_string(0x3FFF001A) + " 800");
    EXPECT_EQ(Visa().GetTimeout(session, &timeout), VISA_SUCCESS);
    EXPECT_EQ(timeout, 800u);
    EXPECT_EQ(Visa().GetTimeout(session, nullptr), static_cast<VisaStatus>(0xBFFF0078u));

    // A failing library leaves the output at 0.
    timeout = 7;
    EXPECT_LT(Visa().GetTimeout(0x4444, &timeout), 0);
    EXPECT_EQ(timeout, 0u);
}

TEST_F(VisaLibraryTest, ResourceSearchWalksTheListAndClosesItAtItsEnd)
{
    m_fake.AddDevice(USB_A);
    m_fake.AddDevice(LAN_A);
    m_fake.AddDevice(USB_B);

    wxString resource;
    EXPECT_EQ(Visa().FindNext(resource), VISA_ERROR_RSRC_NFOUND);
    ASSERT_EQ(Visa().FindFirst(wxT("USB?*"), resource), VISA_SUCCESS);
    EXPECT_EQ(resource, wxString(USB_A));
    EXPECT_EQ(m_fake.OpenObjectCount(), 1);
    EXPECT_EQ(Visa().FindNext(resource), VISA_SUCCESS);
    EXPECT_EQ(resource, wxString(USB_B));
    EXPECT_EQ(Visa().FindNext(resource), VISA_ERROR_RSRC_NFOUND);
    EXPECT_EQ(resource, wxString(USB_B));
    EXPECT_EQ(m_fake.OpenObjectCount(), 0);
    const int findNextCalls = CountPrefix(m_fake.Log(), "viFindNext");
    EXPECT_EQ(Visa().FindNext(resource), VISA_ERROR_RSRC_NFOUND);
    EXPECT_EQ(CountPrefix(m_fake.Log(), "viFindNext"), findNextCalls);

    // A new search closes the one left open; destruction closes the last.
    ASSERT_EQ(Visa().FindFirst(wxT("USB?*"), resource), VISA_SUCCESS);
    ASSERT_EQ(Visa().FindFirst(wxT("TCPIP?*"), resource), VISA_SUCCESS);
    EXPECT_EQ(resource, wxString(LAN_A));
    EXPECT_EQ(m_fake.OpenObjectCount(), 1);
    EXPECT_LT(Visa().FindFirst(wxT("GPIB?*"), resource), 0);
    EXPECT_EQ(m_fake.OpenObjectCount(), 0);
    ASSERT_EQ(Visa().FindFirst(wxT("USB?*"), resource), VISA_SUCCESS);
    VisaLibrary::DestroyInstance();
    EXPECT_EQ(m_fake.OpenObjectCount(), 0);
    // Before the library is unloaded, the resource manager is closed too.
    EXPECT_EQ(m_fake.Log().back(), "viClose RM");
}
