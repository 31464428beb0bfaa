// A sensor whose error queue never empties must not hold up the opening of
// the sensor. The simulated sensor's fault switch makes it answer "SYST:ERR?"
// with an error forever; the VISA session is played by the driver library,
// which carries the same sensor model.
#include "ChannelNode.h"
#include "DLSensorComm.h"
#include "SensorCommTestSupport.h"
#include "VisaQueryAccess.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace
{
// Answers each query through the driver on the calling (non-GUI) thread.
class CDriverBackedVisaAccess : public IVisaQueryAccess
{
public:
    explicit CDriverBackedVisaAccess(CDLSensorComm& comm) : m_comm(comm) { SetVisaQueryAccess(this); }
    ~CDriverBackedVisaAccess() override { SetVisaQueryAccess(nullptr); }

    bool IsInitialized() override { return true; }
    int32_t Query(uint32_t session, wxString& text) override
    {
        const int32_t handle = static_cast<int32_t>(session);
        wxString command = text;
        command.Trim();
        m_comm.EmptyAllBuffers(handle);
        m_comm.SendCommand(handle, command.ToStdString().c_str(), nullptr);
        int32_t kind = 0, group = 0, param = 0;
        while (m_comm.GetData(handle, &kind, &group, &param) == 0)
        {
            if (kind != KYL_RESULT_TEXT)
                continue;
            char reply[256] = {};
            m_comm.GetStringResult(handle, reply, sizeof reply);
            text = wxString::FromUTF8(reply);
            return 0;
        }
        return -1;
    }

private:
    CDLSensorComm& m_comm;
};

int CountLines(const std::string& log, const std::string& line)
{
    std::istringstream lines(log);
    std::string text;
    int count = 0;
    while (std::getline(lines, text))
        count += text == line;
    return count;
}
} // namespace

TEST(SensorErrorQueueTest, AnEndlessErrorQueueEndsAfterABoundedNumberOfReads)
{
    ASSERT_EQ(KylSimReset("KYL-18P:100001"), KYL_SUCCESS);
    HvTest::CRecordingSensorEventHandler events;
    CDLSensorComm comm;
    comm.OpenComm(&events);
    CDriverBackedVisaAccess visa(comm);

    CChannelNode node;
    CSensorIdentification::SetText(node.ResourceName, "TCPIP::127.0.0.2::hislip0::INSTR");
    node.ConnectionType = CONNECTION_TYPE_VISA_NETWORK;
    int32_t handle = 0;
    ASSERT_EQ(comm.OpenSensor(&handle, "HVKYL::KYL-18P::100001"), 0u);
    node.SensorHandle = handle;

    bool result = false;
    HvTest::RunOnWorker([&] { result = node.QueryErrorAndMode(); });
    EXPECT_TRUE(result); // errors, but no legacy mode
    EXPECT_EQ(CountLines(HvTest::CommandLog("100001"), "SYST:ERR?"), 1);

    ASSERT_EQ(KylSimSetEndlessErrors("100001", 1), KYL_SUCCESS);
    HvTest::RunOnWorker([&] { result = node.QueryErrorAndMode(); });
    EXPECT_TRUE(result);
    EXPECT_EQ(CountLines(HvTest::CommandLog("100001"), "SYST:ERR?"), 1 + 32);
    comm.CloseComm();
}
