// Our VISA library against the simulated LAN sensor (hvkylsim child
// processes on loopback hosts): discovery, queries, binary blocks, device
// clear, time-outs and the sensor's fault switches.
#include "GuiEvents.h"
#include "HvKylSimProcess.h"
#include "VisaTestHelpers.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

using HvTest::CHvKylSimProcess;
using VisaTest::CResourceList;
using VisaTest::CSession;
using VisaTest::SecondsSince;
using Clock = std::chrono::steady_clock;

namespace
{
// Whether bytes wait unread at this process's end of a connection to the
// sensor (its host and port).
bool HasUnreadBytesFrom(const CHvKylSimProcess& sensor)
{
    DIR* descriptors = opendir("/proc/self/fd");
    if (!descriptors)
        return false;
    bool unread = false;
    while (dirent* entry = readdir(descriptors))
    {
        const int fd = std::atoi(entry->d_name);
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        if (entry->d_name[0] == '.' || getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 ||
            peer.sin_family != AF_INET || ntohs(peer.sin_port) != sensor.Port())
            continue;
        char host[INET_ADDRSTRLEN] = {};
        int pending = 0;
        if (inet_ntop(AF_INET, &peer.sin_addr, host, sizeof host) && sensor.Host() == host &&
            ioctl(fd, FIONREAD, &pending) == 0 && pending > 0)
            unread = true;
    }
    closedir(descriptors);
    return unread;
}

std::string LineValue(const std::string& text, const std::string& key)
{
    const std::size_t start = text.find(key);
    if (start == std::string::npos)
        return std::string();
    const std::size_t end = text.find('\n', start);
    return text.substr(start + key.size(),
                       end == std::string::npos ? std::string::npos : end - start - key.size());
}

// Polls the measuring event register until a measurement has finished.
bool WaitForMeasurement(CSession& sensor)
{
    sensor.Write("STAT:OPER:MEAS:NTR 2\n");
    sensor.Write("STAT:OPER:MEAS:PTR 0\n");
    sensor.Ask("STAT:OPER:MEAS:EVEN?\n");
    const Clock::time_point start = Clock::now();
    while (SecondsSince(start) < 3.0)
    {
        if (std::atoi(sensor.Ask("STAT:OPER:MEAS:EVEN?\n").c_str()) & 2)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

class HvKylSimVisaTest : public ::testing::Test
{
protected:
    void StartSensor(const std::vector<std::string>& options = {})
    {
        ASSERT_TRUE(m_sensor.Start("127.0.0.2", options));
        m_resources = std::make_unique<CResourceList>(m_sensor.Resource());
        ASSERT_EQ(VI_SUCCESS, m_session.Open(m_sensor.Resource()));
    }
    void TearDown() override
    {
        if (m_sensor.IsRunning())
        {
            EXPECT_EQ(0, m_sensor.Stop()); // a clean end, no sanitizer report in the server
        }
    }

    CHvKylSimProcess m_sensor;
    std::unique_ptr<CResourceList> m_resources;
    CSession m_session;
};
} // namespace

TEST(HvKylSimDiscoveryTest, FindsTwoLanSensorsWithTypeSerialAndFirmware)
{
    CHvKylSimProcess first;
    CHvKylSimProcess second;
    ASSERT_TRUE(first.Start("127.0.0.2", {"--type", "KYL4PN", "--serial", "100101", "--firmware", "3.5.12"}));
    ASSERT_TRUE(second.Start("127.0.0.3", {"--type", "KYL8C", "--serial", "100202", "--firmware", "2.10"}));
    CResourceList resources(first.Resource() + ";" + second.Resource());

    CSession discovery;
    ViFindList list = 0;
    ViUInt32 count = 0;
    char name[VI_FIND_BUFLEN] = {};
    ASSERT_EQ(VI_SUCCESS, viFindRsrc(discovery.Manager(), "TCPIP?*", &list, &count, name));
    ASSERT_EQ(2u, count);
    std::vector<std::string> found = {name};
    while (viFindNext(list, name) == VI_SUCCESS)
        found.push_back(name);
    EXPECT_EQ(VI_SUCCESS, viClose(list));
    ASSERT_EQ(2u, found.size());

    std::vector<std::string> infos;
    for (const std::string& resource : found)
    {
        CSession sensor;
        ASSERT_EQ(VI_SUCCESS, sensor.Open(resource, 800));
        EXPECT_EQ(VI_SUCCESS, viClear(sensor.Session()));
        EXPECT_EQ(VI_SUCCESS, sensor.Write("*RST\n"));
        std::string info;
        EXPECT_EQ(VI_SUCCESS_TERM_CHAR, sensor.Query("SYST:INFO?", info));
        infos.push_back(info);
    }
    EXPECT_EQ("KYL4PN", LineValue(infos[0], "Type:"));
    EXPECT_EQ("100101", LineValue(infos[0], "Serial:"));
    EXPECT_EQ("3.5.12", LineValue(infos[0], "SW Build:"));
    EXPECT_EQ("KYL8C", LineValue(infos[1], "Type:"));
    EXPECT_EQ("100202", LineValue(infos[1], "Serial:"));
    EXPECT_EQ("2.10", LineValue(infos[1], "SW Build:"));
    EXPECT_EQ(0, first.Stop());
    EXPECT_EQ(0, second.Stop());
}

TEST(HvKylSimDiscoveryTest, UsbResourceMappedToLanEndpointIsFoundAndOpened)
{
    CHvKylSimProcess sensor;
    ASSERT_TRUE(sensor.Start("127.0.0.3", {"--serial", "123456"}));
    CResourceList resources("USB0::0x0B7E::0x0105::123456::INSTR = " + sensor.Resource());

    CSession session;
    ViFindList list = 0;
    ViUInt32 count = 0;
    char name[VI_FIND_BUFLEN] = {};
    ASSERT_EQ(VI_SUCCESS, viFindRsrc(session.Manager(), "USB?*", &list, &count, name));
    EXPECT_EQ(1u, count);
    EXPECT_STREQ("USB0::0x0B7E::0x0105::123456::INSTR", name);
    EXPECT_EQ(VI_ERROR_RSRC_NFOUND, viFindRsrc(session.Manager(), "TCPIP?*", &list, &count, name));

    // The same device written with decimal ids reaches the same endpoint.
    ASSERT_EQ(VI_SUCCESS, session.Open("usb0::2942::261::123456::INSTR", 800));
    EXPECT_EQ("123456", LineValue(session.Ask("SYST:INFO?\n"), "Serial:"));
    EXPECT_EQ(0, sensor.Stop());
}

TEST_F(HvKylSimVisaTest, QueryReadsWholeReplyOrPartsAndNewWriteDropsTheRest)
{
    StartSensor({"--type", "KYL4PN", "--serial", "100301"});
    std::string reply;
    EXPECT_EQ(VI_SUCCESS_TERM_CHAR, m_session.Query("*IDN?\n", reply));
    EXPECT_EQ("KYL,KYL4PN,100301,15.12.0\n", reply);

    // A short read leaves the rest for the next one.
    ASSERT_EQ(VI_SUCCESS, m_session.Write("*IDN?\n"));
    EXPECT_EQ(VI_SUCCESS_MAX_CNT, m_session.Read(reply, 4));
    EXPECT_EQ("KYL,", reply);
    EXPECT_EQ(VI_SUCCESS_TERM_CHAR, m_session.Read(reply));
    EXPECT_EQ("KYL4PN,100301,15.12.0\n", reply);

    // A new request drops what is left of the older reply.
    ASSERT_EQ(VI_SUCCESS, m_session.Write("*IDN?\n"));
    EXPECT_EQ(VI_SUCCESS_MAX_CNT, m_session.Read(reply, 3));
    EXPECT_EQ(VI_SUCCESS_TERM_CHAR, m_session.Query("SENS:AVER:COUN? MAX\n", reply));
    EXPECT_EQ("65536\n", reply);
}

TEST_F(HvKylSimVisaTest, LimitQueriesAndDataSetListAnswer)
{
    StartSensor();
    struct Case
    {
        const char* query;
        const char* expected;
    };
    const Case cases[] = {{"SENS:AVER:COUN? MIN\n", "1\n"},
                          {"SENS:AVER:COUN? MAX\n", "65536\n"},
                          {"SENS:AVER:COUN? DEF\n", "4\n"},
                          {"SENS:FREQ? DEF\n", "5.0000000e+07\n"},
                          {"SYST:ERR?\n", "0,\"No error\"\n"}};
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, m_session.Ask(c.query)) << c.query;
    const std::string sets = m_session.Ask("SENS:CORR:SPD:LIST?\n");
    EXPECT_EQ('"', sets.front());
    EXPECT_NE(std::string::npos, sets.find("1001:"));
}

TEST_F(HvKylSimVisaTest, ParameterDescriptionIsXmlWithinTheReadSize)
{
    StartSensor();
    EXPECT_NE(std::string::npos, m_session.Ask("SYST:HELP:HEAD?\n").find("SYSTem:PARameters?"));
    const std::string reply = m_session.Ask("SYST:PAR?\n");
    ASSERT_LT(reply.size(), 50000u);
    const std::size_t start = reply.find("<?xml");
    ASSERT_NE(std::string::npos, start);

    TiXmlDocument document;
    document.Parse(reply.c_str() + start);
    ASSERT_FALSE(document.Error()) << document.ErrorDesc();
    const TiXmlElement* commands = document.FirstChildElement("commands");
    ASSERT_NE(nullptr, commands);
    int count = 0;
    bool functionsFound = false;
    for (const TiXmlElement* command = commands->FirstChildElement("command"); command;
         command = command->NextSiblingElement("command"))
    {
        ++count;
        int group = 0;
        int number = 0;
        ASSERT_EQ(TIXML_SUCCESS, command->QueryIntAttribute("group", &group));
        ASSERT_EQ(TIXML_SUCCESS, command->QueryIntAttribute("number", &number));
        EXPECT_TRUE(group >= 1 && group <= 32 && number >= 1 && number <= 32);
        EXPECT_NE(nullptr, command->Attribute("token"));
        EXPECT_NE(nullptr, command->Attribute("size"));
        if (group == 3 && number == 10)
        {
            const TiXmlElement* choices = command->FirstChildElement("enum");
            ASSERT_NE(nullptr, choices);
            std::string texts;
            for (const TiXmlElement* choice = choices->FirstChildElement("choice"); choice;
                 choice = choice->NextSiblingElement("choice"))
                texts += std::string(choice->GetText()) + " ";
            EXPECT_NE(std::string::npos, texts.find("\"XTIMe:POWer\""));
            functionsFound = true;
        }
    }
    EXPECT_GT(count, 50);
    EXPECT_TRUE(functionsFound);
}

TEST_F(HvKylSimVisaTest, TraceBlockReadsInThreePartsAndScalarFetches)
{
    StartSensor();
    m_session.Write("SENS:FUNC \"XTIM:POW\"\n");
    m_session.Write("SENS:TRAC:POIN 100\n");
    m_session.Write("INIT:CONT ON\n");
    ASSERT_TRUE(WaitForMeasurement(m_session));

    ASSERT_EQ(VI_SUCCESS, m_session.Write("TRAC:DATA?\n"));
    std::string head;
    ASSERT_EQ(VI_SUCCESS_MAX_CNT, m_session.Read(head, 2));
    ASSERT_EQ('#', head[0]);
    const int digits = head[1] - '0';
    ASSERT_TRUE(digits >= 1 && digits <= 9);
    std::string length;
    ASSERT_EQ(VI_SUCCESS_MAX_CNT, m_session.Read(length, static_cast<ViUInt32>(digits)));
    const int bytes = std::atoi(length.c_str());
    ASSERT_EQ(4 + 1 + 3 + 100 * 4, bytes);
    std::string data;
    ASSERT_EQ(VI_SUCCESS_MAX_CNT, m_session.Read(data, static_cast<ViUInt32>(bytes)));
    ASSERT_EQ(static_cast<std::size_t>(bytes), data.size());
    EXPECT_EQ("3100", data.substr(4, 4));
    float first = 0.0f;
    std::memcpy(&first, data.data() + 8, sizeof first); // little-endian on this machine
    EXPECT_GT(first, 0.0f);
    std::string rest;
    EXPECT_EQ(VI_SUCCESS_TERM_CHAR, m_session.Read(rest));
    EXPECT_EQ("\n", rest);

    m_session.Write("SENS:FUNC \"POW:AVG\"\n");
    ASSERT_TRUE(WaitForMeasurement(m_session));
    const double power = std::atof(m_session.Ask("FETCH?\n").c_str());
    EXPECT_GT(power, 1e-6);
    EXPECT_LT(power, 1e-2);
}

TEST_F(HvKylSimVisaTest, FetchAnswersTheNewestResultOfTheCurrentModeOnly)
{
    // A 1 mW pulse of 25 % duty cycle (the sensor's default signal);
    // statistics take 0.5 s per result, so that none is ready at once.
    StartSensor();
    auto staleDataReported = [this]
    {
        const std::string error = m_session.Ask("SYST:ERR?\n");
        const bool stale = error.rfind("-230,", 0) == 0;
        while (m_session.Ask("SYST:ERR?\n").rfind("0,", 0) != 0)
        {
        }
        return stale;
    };
    for (const char* command :
         {"*RST\n", "SENS:STAT:TIME 0.5\n", "SENS:FUNC \"POW:AVG\"\n", "INIT:CONT ON\n"})
        m_session.Write(command);
    ASSERT_TRUE(WaitForMeasurement(m_session));
    EXPECT_NEAR(std::atof(m_session.Ask("FETCH?\n").c_str()), 0.25e-3, 0.01e-3);
    EXPECT_FALSE(staleDataReported());

    // A mode change: no older result until the first distribution is done.
    m_session.Write("SENS:FUNC \"XPOW:CCDF\"\n");
    EXPECT_EQ("9.91E37\n", m_session.Ask("FETCH?\n"));
    EXPECT_TRUE(staleDataReported());
    ASSERT_TRUE(WaitForMeasurement(m_session));
    // In statistics mode the answer is the average power alone.
    const std::string average = m_session.Ask("FETCH?\n");
    EXPECT_EQ(std::string::npos, average.find(','));
    EXPECT_NEAR(std::atof(average.c_str()), 0.25e-3, 0.02e-3);
    EXPECT_FALSE(staleDataReported());

    // After a reset neither a value nor a block.
    m_session.Write("*RST\n");
    EXPECT_EQ("9.91E37\n", m_session.Ask("FETCH?\n"));
    EXPECT_TRUE(staleDataReported());
    EXPECT_EQ("#10\n", m_session.Ask("TRAC:DATA?\n"));
    EXPECT_TRUE(staleDataReported());
}

TEST_F(HvKylSimVisaTest, SteadyCarrierAboveTheLevelWaitsForATrigger)
{
    StartSensor({"--signal", "pulse=0 duty=1 noise=-60"});
    for (const char* command : {"SENS:FUNC \"XTIM:POW\"\n", "SENS:TRAC:TIME 0.001\n", "TRIG:SOUR INT\n",
                                "TRIG:LEV 1e-6\n", "TRIG:ATR:STAT OFF\n", "INIT:CONT ON\n"})
        m_session.Write(command);
    m_session.Write("STAT:OPER:MEAS:NTR 2\n");
    m_session.Ask("STAT:OPER:MEAS:EVEN?\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ("2\n", m_session.Ask("STAT:OPER:MEAS:COND?\n")); // armed, waiting
    EXPECT_EQ("0\n", m_session.Ask("STAT:OPER:MEAS:EVEN?\n"));
    EXPECT_EQ("#10\n", m_session.Ask("TRAC:DATA?\n"));
    // The auto trigger does not wait for a crossing.
    m_session.Write("TRIG:ATR:STAT ON\n");
    EXPECT_TRUE(WaitForMeasurement(m_session));
}

// The program's measurement wait polls every few ten milliseconds and gives
// up on a sensor that takes seconds; captures that nobody fetches must not
// make the answers fall behind. Every query of the wait and the fetch is
// answered with a whole result, also after a long pause (the time a poll
// takes is measured by SensorModelBenchmark; the bounded work of a catch-up is
// counted in NewestResultTest).
TEST_F(HvKylSimVisaTest, AnswersEveryQueryWithWholeResultsWhileMeasuring)
{
    StartSensor();
    struct Case
    {
        const char* what;
        std::vector<const char*> commands;
        std::vector<const char*> fetches;
        std::size_t blockBytes; // of the largest result
    };
    const Case cases[] = {
        {"8192-point traces, 10000 a second",
         {"SENS:FUNC \"XTIM:POW\"\n", "SENS:TRAC:POIN 8192\n", "SENS:TRAC:TIME 0.0001\n",
          "SENS:AUX RNDMAX\n"},
         {"TRAC:DATA?\n"},
         3u * 8192u * 4u},
        {"statistics of 1 ms over 8192 points",
         {"SENS:FUNC \"XPOW:CCDF\"\n", "SENS:STAT:TIME 0.001\n", "SENS:STAT:SCAL:X:POIN 8192\n"},
         {"FETCH?\n", "TRAC:DATA?\n"},
         8192u * 4u},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_session.Write("*RST\n");
        for (const char* command : c.commands)
            m_session.Write(command);
        m_session.Write("INIT:CONT ON\n");
        std::size_t longestReply = 0;
        auto ask = [&](const std::string& query)
        {
            std::string reply;
            EXPECT_EQ(VI_SUCCESS_TERM_CHAR, (m_session.Write(query), m_session.Read(reply, 200000))) << query;
            longestReply = std::max(longestReply, reply.size());
        };
        const Clock::time_point start = Clock::now();
        for (int round = 0; SecondsSince(start) < 1.5; ++round)
        {
            // The wait's queries, then the fetch; once a long pause without any.
            for (const char* query : {"TRIG:LEV?\n", "SENS:AVER:COUN?\n", "STAT:OPER:MEAS:EVEN?\n"})
                ask(query);
            for (const char* query : c.fetches)
                ask(query);
            std::this_thread::sleep_for(std::chrono::milliseconds(round == 3 ? 1000 : 30));
        }
        EXPECT_GT(longestReply, c.blockBytes); // whole results came back
    }
}

TEST_F(HvKylSimVisaTest, DeviceClearDropsAPendingReply)
{
    StartSensor({"--delay-ms", "300"});
    ASSERT_EQ(VI_SUCCESS, m_session.Write("*IDN?\n"));
    ASSERT_EQ(VI_SUCCESS, viClear(m_session.Session()));
    std::string reply;
    EXPECT_EQ(VI_SUCCESS_TERM_CHAR, m_session.Query("SENS:AVER:COUN? MIN\n", reply));
    EXPECT_EQ("1\n", reply);
}

// A device clear cut short by a sensor that does not answer (its process
// frozen, its connection open) is completed once the sensor answers again:
// a sensor left inside its clear would drop every request from then on.
TEST_F(HvKylSimVisaTest, ADeviceClearCutShortBySilenceEndsOnceTheSensorAnswersAgain)
{
    StartSensor();
    ASSERT_EQ(VI_SUCCESS, viSetAttribute(m_session.Session(), VI_ATTR_TMO_VALUE, 200));
    ASSERT_TRUE(m_sensor.Pause());
    EXPECT_EQ(VI_ERROR_TMO, viClear(m_session.Session()));
    // Until the clear is complete a request fails at once, without waiting
    // its time-out.
    ASSERT_EQ(VI_SUCCESS, viSetAttribute(m_session.Session(), VI_ATTR_TMO_VALUE, 2000));
    std::string reply;
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(VI_ERROR_TMO, m_session.Query("*IDN?\n", reply));
    EXPECT_LT(SecondsSince(start), 1.0);

    ASSERT_TRUE(m_sensor.Resume());
    EXPECT_TRUE(HvTest::WaitUntil(
        [&] { return m_session.Query("SENS:AVER:COUN? DEF\n", reply) == VI_SUCCESS_TERM_CHAR; },
        std::chrono::seconds(10)))
        << "the sensor stays silent";
    EXPECT_EQ("4\n", reply);
    // A clear asked for now is a whole one.
    EXPECT_EQ(VI_SUCCESS, viClear(m_session.Session()));
    EXPECT_EQ(VI_SUCCESS_TERM_CHAR, m_session.Query("SENS:AVER:COUN? MIN\n", reply));
    EXPECT_EQ("1\n", reply);
}

TEST_F(HvKylSimVisaTest, SlowReplyTimesOutAndIsDroppedWhenItComesLate)
{
    StartSensor({"--delay-ms", "1200"});
    ASSERT_EQ(VI_SUCCESS, viSetAttribute(m_session.Session(), VI_ATTR_TMO_VALUE, 200));
    ViUInt32 timeout = 0;
    ASSERT_EQ(VI_SUCCESS, viGetAttribute(m_session.Session(), VI_ATTR_TMO_VALUE, &timeout));
    EXPECT_EQ(200u, timeout);

    std::string reply;
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(VI_ERROR_TMO, m_session.Query("*IDN?\n", reply));
    EXPECT_GE(SecondsSince(start), 0.15);
    EXPECT_LT(SecondsSince(start), 1.0);                          // well before the reply comes
    // The late reply arrives meanwhile.
    EXPECT_TRUE(HvTest::WaitUntil([this] { return HasUnreadBytesFrom(m_sensor); }, std::chrono::seconds(10)));

    viSetAttribute(m_session.Session(), VI_ATTR_TMO_VALUE, 2000);
    EXPECT_EQ(VI_SUCCESS_TERM_CHAR, m_session.Query("SENS:AVER:COUN? DEF\n", reply));
    EXPECT_EQ("4\n", reply);
}

TEST(HvKylSimTimeoutTest, SilentServerFailsOpenWithinTheOpenTimeout)
{
    CHvKylSimProcess silent;
    ASSERT_TRUE(silent.Start("127.0.0.3", {"--silent"}));
    CSession session;
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(VI_ERROR_TMO, session.Open(silent.Resource(), 400));
    EXPECT_GE(SecondsSince(start), 0.35);
    EXPECT_LT(SecondsSince(start), 1.5);
    EXPECT_EQ(0, silent.Stop());
}

TEST(HvKylSimTimeoutTest, AddressWithNothingListeningFailsWithinTheOpenTimeout)
{
    // A port that was just free again: nothing listens there any more.
    CHvKylSimProcess gone;
    ASSERT_TRUE(gone.Start("127.0.0.3"));
    const std::string resource = gone.Resource();
    gone.Stop();

    CSession session;
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(VI_ERROR_RSRC_NFOUND, session.Open(resource, 2000));
    EXPECT_LT(SecondsSince(start), 2.0);
    EXPECT_EQ(0u, session.Session());
}

TEST_F(HvKylSimVisaTest, DroppedConnectionFailsTheReadAtOnce)
{
    StartSensor({"--drop-after", "2"});
    EXPECT_EQ("1\n", m_session.Ask("SENS:AVER:COUN? MIN\n"));
    viSetAttribute(m_session.Session(), VI_ATTR_TMO_VALUE, 10000);
    std::string reply;
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(VI_ERROR_CONN_LOST, m_session.Query("SENS:AVER:COUN? MIN\n", reply));
    EXPECT_LT(SecondsSince(start), 5.0); // not the time-out
    EXPECT_EQ(VI_ERROR_CONN_LOST, m_session.Query("SENS:AVER:COUN? MIN\n", reply));
    // The sensor itself lives on: a new session works.
    CSession again;
    ASSERT_EQ(VI_SUCCESS, again.Open(m_sensor.Resource()));
    EXPECT_EQ("1\n", again.Ask("SENS:AVER:COUN? MIN\n"));
}

TEST_F(HvKylSimVisaTest, LegacyModeHidesTheDescriptionAndReportsItself)
{
    StartSensor({"--legacy-mode"});
    EXPECT_EQ(std::string::npos, m_session.Ask("SYST:HELP:HEAD?\n").find("SYSTem:PARameters?"));
    const std::string error = m_session.Ask("SYST:ERR?\n");
    EXPECT_NE(std::string::npos, error.find("legacy mode")) << error;
    EXPECT_EQ("0,\"No error\"\n", m_session.Ask("SYST:ERR?\n"));
}

TEST_F(HvKylSimVisaTest, EndlessErrorQueueNeverReportsNoError)
{
    StartSensor({"--endless-errors"});
    for (int i = 0; i < 50; ++i)
        ASSERT_NE(0, std::atoi(m_session.Ask("SYST:ERR?\n").c_str()));
}

TEST_F(HvKylSimVisaTest, MalformedBlockClaimsMoreValuesThanItHolds)
{
    StartSensor({"--malformed-block"});
    m_session.Write("SENS:FUNC \"XTIM:POW\"\n");
    m_session.Write("SENS:TRAC:POIN 10\n");
    m_session.Write("INIT:CONT ON\n");
    ASSERT_TRUE(WaitForMeasurement(m_session));
    const std::string block = m_session.Ask("TRAC:DATA?\n");
    ASSERT_GE(block.size(), 4u);
    const int digits = block[1] - '0';
    const int bytes = std::atoi(block.substr(2, static_cast<std::size_t>(digits)).c_str());
    const std::string record =
        block.substr(2 + static_cast<std::size_t>(digits), static_cast<std::size_t>(bytes));
    const int countDigits = record[4] - '0';
    const int claimed = std::atoi(record.substr(5, static_cast<std::size_t>(countDigits)).c_str());
    EXPECT_GT(5 + countDigits + claimed * 4, bytes);
}

TEST_F(HvKylSimVisaTest, ZeroingRunsAndAFailedOneIsInTheErrorQueue)
{
    StartSensor({"--zeroing-seconds", "1", "--fail-zeroing"});
    m_session.Write(":CAL:ZERO:AUTO ONCE\n");
    EXPECT_EQ("1\n", m_session.Ask(":CAL:ZERO:AUTO?\n"));
    const Clock::time_point start = Clock::now();
    std::string state = "1\n";
    while (state != "0\n" && SecondsSince(start) < 3.0)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        state = m_session.Ask(":CAL:ZERO:AUTO?\n");
    }
    EXPECT_EQ("0\n", state);
    const std::string error = m_session.Ask(":SYST:ERR?\n");
    std::string upper;
    for (char c : error)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_NE(std::string::npos, upper.find("CAL"));
    EXPECT_NE(std::string::npos, upper.find("FAIL"));
    EXPECT_EQ("0,\"No error\"\n", m_session.Ask(":SYST:ERR?\n"));
}

TEST(HvKylSimServerTest, RefusesToListenOutsideLoopback)
{
    CHvKylSimProcess sensor;
    EXPECT_FALSE(sensor.Start("0.0.0.0"));
    EXPECT_FALSE(sensor.Start("192.0.2.1"));
    EXPECT_FALSE(sensor.IsRunning());
}
