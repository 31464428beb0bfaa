// The driver library's contract, through its C functions alone, as the
// program calls them: device list, handles, commands and their acceptance,
// the result queue and the current slot, zeroing, device changes and the
// rule that no callback comes after a close.
#include "KylTestRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using KylTest::Event;
using KylTest::EventKind;

namespace
{
// What KylGetData tells about the result it has just made current. The value itself is read
// afterwards, with the getter that fits the type.
struct Answer
{
    std::int32_t type = -1;
    std::int32_t group = 0;
    std::int32_t param = 0;
};

// A test starts with two available sensors, 100001 and 100002, an open driver and a recorder that
// notes the callbacks with their handle, value and thread. Callbacks come from library threads, so
// tests wait on the recorder's counts before they look at its events.
class KylDriverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(KylSimReset("KYL-18P:100001,KYL-18P:100002"), KYL_SUCCESS);
        // Sensor time runs fifty times as fast as the clock on the wall, so a sleep of 50 ms
        // stands for 2.5 s at the sensor. TearDown sets the factor back to 1.
        ASSERT_EQ(KylSimSetSpeedUp(50.0), KYL_SUCCESS);
        ASSERT_EQ(KylOpenDriver(), KYL_SUCCESS);
        recorder.Install();
    }

    void TearDown() override
    {
        // The recorder is a member and is destroyed after TearDown, so the callbacks must have
        // ended by then. The status is not checked, as a test may have closed the driver itself.
        KylCloseDriver();
        KylSimSetSpeedUp(1.0);
    }

    // Holds copies of the texts, so a list read earlier can still be used after sensors were
    // plugged or unplugged.
    struct Listed
    {
        std::string name;
        std::string type;
        std::string serial;
        std::int32_t state;
        std::string resource;
    };

    std::vector<Listed> DeviceList()
    {
        std::vector<Listed> devices;
        // EXPECT and not ASSERT, here and in the other helpers that return a value: a fatal
        // assertion returns without one and compiles only in a void function.
        EXPECT_EQ(KylLockDeviceList(), KYL_SUCCESS);
        // Starts at -1 so that a failed length call leaves the loop below without a round.
        std::int32_t count = -1;
        EXPECT_EQ(KylGetDeviceListLength(&count), KYL_SUCCESS);
        for (std::int32_t i = 0; i < count; ++i)
        {
            char name[KYL_TEXT_SIZE] = {};
            char type[KYL_TEXT_SIZE] = {};
            char serial[KYL_TEXT_SIZE] = {};
            std::int32_t state = 0;
            EXPECT_EQ(KylGetDeviceInfo(i, name, type, serial, &state), KYL_SUCCESS);
            char resource[128] = {};
            // The size passed is one less than the buffer's, so the last byte keeps the zero of
            // its initialization and the text is terminated even if 127 bytes are filled.
            EXPECT_EQ(KylGetResourceName(i, resource, 127), KYL_SUCCESS);
            devices.push_back(Listed{name, type, serial, state, resource});
        }
        return devices;
    }

    // Looks the serial up in the current device list and opens the sensor by its resource name. If
    // the serial is not listed, the test is marked as failed and 0 is returned, the value a
    // refused open also leaves in the handle.
    std::int32_t Open(const std::string& serial)
    {
        for (const Listed& device : DeviceList())
        {
            if (device.serial != serial)
                continue;
            std::int32_t handle = 0;
            EXPECT_EQ(KylOpenSensor(device.resource.c_str(), &handle), KYL_SUCCESS);
            return handle;
        }
        ADD_FAILURE() << "no sensor " << serial;
        return 0;
    }

    // Sends and waits for the acceptance, as the program's command path does.
    void SendAndWait(std::int32_t handle, const std::string& command)
    {
        // Counted before the command is sent: the acceptance comes on another thread and may
        // arrive before KylSendCommand returns. A count taken later could include it, and the wait
        // would then ask for one too many.
        const std::size_t before = recorder.Count(EventKind::Accepted, handle);
        // A failed ASSERT leaves only this helper. The calling test is marked as failed but goes
        // on with its next statement.
        ASSERT_EQ(KylSendCommand(handle, command.c_str(), 0), KYL_SUCCESS) << command;
        ASSERT_TRUE(recorder.WaitForCount(EventKind::Accepted, before + 1, handle)) << command;
    }

    // Takes results off the queue until KylGetData no longer succeeds and keeps their types,
    // groups and parameters, not their values. Discarding after each one leaves the current slot
    // empty at the end.
    std::vector<Answer> Drain(std::int32_t handle)
    {
        std::vector<Answer> answers;
        Answer answer;
        while (KylGetData(handle, &answer.type, &answer.group, &answer.param) == KYL_SUCCESS)
        {
            answers.push_back(answer);
            KylDiscardResult(handle);
        }
        return answers;
    }

    std::string TextOf(std::int32_t handle, const std::string& query)
    {
        // Older results would be handed out first, so they are dropped to make the next KylGetData
        // return the answer to this query.
        KylEmptyAllBuffers(handle);
        SendAndWait(handle, query);
        Answer answer;
        EXPECT_EQ(KylGetData(handle, &answer.type, &answer.group, &answer.param), KYL_SUCCESS);
        EXPECT_EQ(answer.type, KYL_RESULT_TEXT);
        // With no buffer the call returns the text's length without its terminator, hence the
        // extra byte below. The buffer is filled with 'x' so that the string ends only where the
        // getter wrote a zero.
        const KylStatus length = KylGetStringResult(handle, nullptr, 0);
        std::vector<char> buffer(length + 1, 'x');
        EXPECT_EQ(KylGetStringResult(handle, buffer.data(), static_cast<std::int32_t>(buffer.size())),
                  KYL_SUCCESS);
        return std::string(buffer.data());
    }

    // Gives the states of one handle in the order they were reported, from the start of the test.
    std::vector<std::int64_t> StatesOf(std::int32_t handle)
    {
        std::vector<std::int64_t> states;
        for (const auto& event : recorder.Events())
            if (event.kind == EventKind::State && event.handle == handle)
                states.push_back(event.value);
        return states;
    }

    KylTest::CRecorder recorder;
};
} // namespace

TEST_F(KylDriverTest, ListsHvkylSensorsAndGivesUniqueHandles)
{
    const auto devices = DeviceList();
    ASSERT_EQ(devices.size(), 2u);
    std::set<std::string> serials;
    for (const auto& device : devices)
    {
        // rfind with position 0 can match only at the start of the text, so this is a test for the
        // prefix. The same form is used further down.
        EXPECT_EQ(device.name.rfind("HVKYL", 0), 0u) << device.name;
        EXPECT_EQ(device.resource.rfind("HVKYL", 0), 0u);
        EXPECT_EQ(device.type, "KYL-18P");
        EXPECT_EQ(device.state, KYL_DEVICE_AVAILABLE);
        serials.insert(device.serial);
    }
    EXPECT_EQ(serials, (std::set<std::string>{"100001", "100002"}));

    std::set<std::int32_t> handles;
    for (int round = 0; round < 3; ++round)
    {
        const std::int32_t first = Open("100001");
        const std::int32_t second = Open("100002");
        EXPECT_NE(first, 0);
        handles.insert(first);
        handles.insert(second);
        EXPECT_EQ(KylCloseSensor(first), KYL_SUCCESS);
        EXPECT_EQ(KylCloseSensor(second), KYL_SUCCESS);
        // A handle is dead once closed: a second close is refused and does not touch the sensor's
        // later handles.
        EXPECT_EQ(KylCloseSensor(second), KYL_STATUS_INVALID_HANDLE);
    }
    // Closing the driver must not start the numbering afresh. The set holds 3 rounds times 2
    // handles, and the one opened after the driver's new start makes 7.
    KylCloseDriver();
    ASSERT_EQ(KylOpenDriver(), KYL_SUCCESS);
    handles.insert(Open("100001"));
    EXPECT_EQ(handles.size(), 7u); // never one handle twice in a run
}

TEST_F(KylDriverTest, SensorHeldElsewhereIsRefused)
{
    ASSERT_EQ(KylSimSetInUse("100002", 1), KYL_SUCCESS);
    // Starts with a value other than 0, so the check below proves that the refused open wrote 0
    // into it.
    std::int32_t handle = 99;
    EXPECT_EQ(KylOpenSensor("HVKYL::KYL-18P::100002", &handle), KYL_STATUS_IN_USE);
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(KylOpenSensor("HVKYL::KYL-18P::999999", &handle), KYL_STATUS_NO_SUCH_DEVICE);
    // An open sensor cannot be opened a second time either.
    const std::int32_t first = Open("100001");
    EXPECT_EQ(KylOpenSensor("HVKYL::KYL-18P::100001", &handle), KYL_STATUS_IN_USE);
    KylCloseSensor(first);
    // Closing the first handle frees the sensor for a new one.
    EXPECT_NE(Open("100001"), 0);
}

TEST_F(KylDriverTest, AnswersAreQueuedBeforeTheAcceptanceAndCallbacksRunOnLibraryThreads)
{
    const std::int32_t handle = Open("100001");
    KylEmptyAllBuffers(handle);
    // Written by the callback on a library thread and read by the test's thread, hence atomic.
    std::atomic<std::size_t> dataBeforeAcceptance{0};
    std::atomic<std::int32_t> pendingAtAcceptance{0};
    recorder.OnAcceptance(
        [&](std::int32_t h)
        {
            dataBeforeAcceptance = recorder.Count(EventKind::Data, h);
            // The library holds no lock here: reading the queue from the callback works.
            std::int32_t length = 0;
            pendingAtAcceptance = KylGetFloatArrayLength(h, &length) == KYL_STATUS_NO_RESULT ? 1 : 0;
        });
    SendAndWait(handle, "SYST:INIT");
    // The hook refers to local variables of this test, so it is taken out before they go out of
    // scope.
    recorder.OnAcceptance(nullptr);

    const auto answers = Drain(handle);
    EXPECT_EQ(answers.size(), 20u + 109u); // group masks, then one answer per parameter
    // The number of data callbacks seen when the acceptance came equals the number of results
    // drained, 129, so no answer was announced after the acceptance.
    EXPECT_EQ(dataBeforeAcceptance.load(), answers.size());
    EXPECT_EQ(recorder.Count(EventKind::Data, handle), answers.size());
    EXPECT_EQ(answers.front().type, KYL_RESULT_GROUP_MASK);
    EXPECT_EQ(answers.front().group, 1);

    for (const auto& event : recorder.Events())
        EXPECT_NE(event.thread, std::this_thread::get_id());
}

TEST_F(KylDriverTest, EveryCommandIsAcceptedOnceRejectedOnesAfterTheirError)
{
    const std::int32_t handle = Open("100001");
    // Five of the eight commands are good. The other three fail for different reasons: an unknown
    // header, a text where a number belongs, and a number out of range.
    const std::vector<std::string> commands = {
        "*RST",      "SENS:FREQ 1e9", "SENS:BOGUS 5", "SENS:AVER:COUN abc", "SENS:TRAC:POIN 20000",
        "TRIG:LEV?", "INIT:CONT OFF", "ABOR"};
    // Sent without waiting in between, so the order must hold for queued commands too. A command
    // the sensor will reject is still sent with success; its error comes through the callback.
    for (const auto& command : commands)
        ASSERT_EQ(KylSendCommand(handle, command.c_str(), 0), KYL_SUCCESS);
    ASSERT_TRUE(recorder.WaitForCount(EventKind::Accepted, commands.size(), handle));
    // The wait above ends as soon as the count is reached. The pause gives a surplus acceptance
    // time to arrive before the count is compared exactly.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(recorder.Count(EventKind::Accepted, handle), commands.size());

    // Errors and acceptances in order: each error directly before its command's acceptance.
    std::vector<std::int64_t> sequence;
    // Errors are noted by their code and acceptances as 0 or -1, which leaves the status of a
    // rejected command open. Five good commands give one entry, three bad ones give two: 11 in
    // all. Handles need no check, as only one sensor is open.
    for (const auto& event : recorder.Events())
    {
        if (event.kind == EventKind::Error)
            sequence.push_back(event.value);
        if (event.kind == EventKind::Accepted)
            sequence.push_back(event.value == KYL_SUCCESS ? 0 : -1);
    }
    const std::vector<std::int64_t> expected = {0,
                                                0,
                                                KYL_ERROR_UNDEFINED_HEADER,
                                                -1,
                                                KYL_ERROR_ILLEGAL_PARAMETER,
                                                -1,
                                                KYL_ERROR_DATA_OUT_OF_RANGE,
                                                -1,
                                                0,
                                                0,
                                                0};
    EXPECT_EQ(sequence, expected);

    // Three errors are stored and the query returns the oldest. After the error queue has been
    // emptied the same query reports none.
    EXPECT_EQ(TextOf(handle, "SYST:ERR?"), "-113,\"Undefined header;SENS:BOGUS 5\"");
    EXPECT_EQ(KylEmptyErrorQueue(handle), KYL_SUCCESS);
    EXPECT_EQ(TextOf(handle, "SYST:ERR?"), "0,\"No error\"");
    EXPECT_EQ(KylSendCommand(handle, nullptr, 0), KYL_STATUS_INVALID_PARAMETER);
    EXPECT_EQ(KylSendCommand(handle + 1000, "*RST", 0), KYL_STATUS_INVALID_HANDLE);
}

TEST_F(KylDriverTest, GetDataMovesTheNextResultIntoTheCurrentSlot)
{
    const std::int32_t handle = Open("100001");
    KylEmptyAllBuffers(handle);
    // Both answers are in the queue before the first is fetched, so the test can tell the queue
    // from the current slot.
    SendAndWait(handle, "SYST:MINP?");
    SendAndWait(handle, "SENS:AVER:COUN?");

    Answer answer;
    float a = 0, b = 0, c = 0;
    ASSERT_EQ(KylGetData(handle, &answer.type, &answer.group, &answer.param), KYL_SUCCESS);
    EXPECT_EQ(answer.type, KYL_RESULT_REAL_VALUE);
    EXPECT_EQ(answer.group, 8);
    EXPECT_EQ(answer.param, 5);
    ASSERT_EQ(KylGetFloatResult(handle, &a, &b, &c), KYL_SUCCESS);
    EXPECT_FLOAT_EQ(a, 1e-10f);
    ASSERT_EQ(KylGetFloatResult(handle, &a, &b, &c), KYL_SUCCESS); // the slot stays until the next GetData
    std::int32_t i1 = 0, i2 = 0, i3 = 0;
    // The current result is a real value. A getter for another type refuses it and leaves it where
    // it is.
    EXPECT_EQ(KylGetLongResult(handle, &i1, &i2, &i3), KYL_STATUS_WRONG_RESULT_TYPE);

    ASSERT_EQ(KylGetData(handle, &answer.type, &answer.group, &answer.param), KYL_SUCCESS);
    EXPECT_EQ(answer.type, KYL_RESULT_INTEGER_VALUE);
    ASSERT_EQ(KylGetLongResult(handle, &i1, &i2, &i3), KYL_SUCCESS);
    EXPECT_EQ(i1, 4);
    // Discarding empties the current slot at once, without waiting for the next KylGetData. The
    // queue is empty as well by now, so both calls below find nothing.
    EXPECT_EQ(KylDiscardResult(handle), KYL_SUCCESS);
    EXPECT_EQ(KylGetLongResult(handle, &i1, &i2, &i3), KYL_STATUS_NO_RESULT);
    EXPECT_EQ(KylGetData(handle, &answer.type, &answer.group, &answer.param), KYL_STATUS_NO_RESULT);
    // A length query has no status to return, so an empty slot shows as length 0.
    EXPECT_EQ(KylGetStringResult(handle, nullptr, 0), 0u);

    // A result nobody reads with its getter does not block the queue.
    SendAndWait(handle, "SYST:INFO?");
    SendAndWait(handle, "TRIG:LEV?");
    // The first call makes the information text current. The second replaces it, unread, with the
    // trigger level.
    ASSERT_EQ(KylGetData(handle, &answer.type, &answer.group, &answer.param), KYL_SUCCESS);
    ASSERT_EQ(KylGetData(handle, &answer.type, &answer.group, &answer.param), KYL_SUCCESS);
    EXPECT_EQ(answer.type, KYL_RESULT_REAL_VALUE);
    EXPECT_EQ(answer.group, 9);
    EXPECT_EQ(answer.param, 12);

    const std::string info = TextOf(handle, "SYST:INFO?");
    EXPECT_NE(info.find("Serial:100001"), std::string::npos);
    EXPECT_NE(info.find("SW Build:"), std::string::npos);
    // A short buffer gets a cut, terminated text.
    SendAndWait(handle, "SYST:INFO?");
    ASSERT_EQ(KylGetData(handle, &answer.type, &answer.group, &answer.param), KYL_SUCCESS);
    char shortBuffer[6];
    std::memset(shortBuffer, 'x', sizeof shortBuffer);
    // The size includes the terminator: 6 bytes take the five characters of "Type:" and a zero.
    EXPECT_EQ(KylGetStringResult(handle, shortBuffer, 6), KYL_SUCCESS);
    EXPECT_STREQ(shortBuffer, "Type:");
}

TEST_F(KylDriverTest, ZeroingIsAcceptedWhenItEndsAndAFailureIsReportedFirst)
{
    const std::int32_t handle = Open("100001");
    // The clock is read before the command is sent, so the time measured includes the whole wait
    // for the acceptance.
    const auto start = std::chrono::steady_clock::now();
    SendAndWait(handle, "CAL:ZERO:AUTO ONCE");
    // Four seconds of sensor time at fifty times the speed.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(70));
    EXPECT_EQ(recorder.Count(EventKind::Error, handle), 0u);

    ASSERT_EQ(KylSimFailNextZeroing("100001"), KYL_SUCCESS);
    SendAndWait(handle, "CAL:ZERO:AUTO ONCE");
    const auto events = recorder.Events();
    ASSERT_GE(events.size(), 2u);
    // Only errors and acceptances are kept, because state changes may lie between the two. The
    // last pair must then be the failure followed by the acceptance of the same zeroing.
    std::vector<Event> tail;
    for (const auto& event : events)
        if (event.kind == EventKind::Error || event.kind == EventKind::Accepted)
            tail.push_back(event);
    ASSERT_GE(tail.size(), 2u);
    EXPECT_EQ(tail[tail.size() - 2].kind, EventKind::Error);
    EXPECT_EQ(tail[tail.size() - 2].value, KYL_ERROR_ZEROING_FAILED);
    EXPECT_EQ(tail.back().kind, EventKind::Accepted);

    // Zeroing shows as a state of its own while it runs.
    bool sawZeroing = false;
    for (const auto& event : events)
        sawZeroing = sawZeroing || (event.kind == EventKind::State && event.value == KYL_STATE_ZEROING);
    EXPECT_TRUE(sawZeroing);
}

TEST_F(KylDriverTest, NoCallbackForAHandleAfterItsCloseNorAnyAfterTheDriversClose)
{
    const std::int32_t first = Open("100001");
    const std::int32_t second = Open("100002");
    for (std::int32_t handle : {first, second})
        for (const char* command : {"SENS:FUNC \"POW:AVG\"", "SENS:POW:AVG:APER 0.0001", "INIT:CONT ON"})
            ASSERT_EQ(KylSendCommand(handle, command, 0), KYL_SUCCESS);
    // Fifty results from both sensors show that the measurements are running, so the close below
    // meets a sensor that is busy sending callbacks.
    ASSERT_TRUE(recorder.WaitForCount(EventKind::Data, 50, first));
    ASSERT_TRUE(recorder.WaitForCount(EventKind::Data, 50, second));

    ASSERT_EQ(KylCloseSensor(first), KYL_SUCCESS);
    // Counted once KylCloseSensor has returned. From then on the number must stand still, so a
    // callback under way has to finish before the close returns.
    const std::size_t afterClose =
        recorder.Count(EventKind::Data, first) + recorder.Count(EventKind::Accepted, first);
    KylEmptyAllBuffers(second); // room for more results of the other sensor
    // Taken after the buffers were emptied, so the wait further down needs a result that came
    // after this point.
    const std::size_t secondBefore = recorder.Count(EventKind::Data, second);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(recorder.Count(EventKind::Data, first) + recorder.Count(EventKind::Accepted, first),
              afterClose);
    // The other sensor goes on (on a busy machine its next result may take
    // longer than the quiet period above).
    EXPECT_TRUE(recorder.WaitForCount(EventKind::Data, secondBefore + 1, second));

    ASSERT_EQ(KylCloseDriver(), KYL_SUCCESS);
    const std::size_t total = recorder.Events().size();
    // An error and a removal would both cause callbacks if the driver were open. Their return
    // values do not matter here, only that the number of events stays the same.
    KylSimInjectError("100002", 0xD0000777u);
    KylSimUnplug("100002");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(recorder.Events().size(), total);
    // The closed driver is reported, not the handle that went with it.
    EXPECT_EQ(KylSendCommand(second, "*RST", 0), KYL_STATUS_DRIVER_NOT_OPEN);
}

TEST_F(KylDriverTest, PlugAndUnplugAreReportedAndChangeTheList)
{
    // Opened before the sensor is unplugged, to see what a handle does when its device goes away.
    const std::int32_t handle = Open("100002");
    ASSERT_EQ(KylSimPlug("KYL-08C", "300003"), KYL_SUCCESS);
    // The report comes on another thread, so the list is read only after it has arrived.
    ASSERT_TRUE(recorder.WaitForCount(EventKind::Device, 1));
    auto devices = DeviceList();
    ASSERT_EQ(devices.size(), 3u);
    // A sensor plugged in later stands at the end of the list, behind the two of the bench.
    EXPECT_EQ(devices[2].type, "KYL-08C");
    EXPECT_EQ(devices[2].resource, "HVKYL::KYL-08C::300003");

    ASSERT_EQ(KylSimUnplug("100002"), KYL_SUCCESS);
    ASSERT_TRUE(recorder.WaitForCount(EventKind::Device, 2));
    devices = DeviceList();
    ASSERT_EQ(devices.size(), 2u);
    for (const auto& device : devices)
        EXPECT_NE(device.serial, "100002");
    // The handle outlives its device: commands are refused with a status of their own, not as an
    // invalid handle, and the handle can still be closed normally.
    EXPECT_EQ(KylSendCommand(handle, "*RST", 0), KYL_STATUS_DEVICE_REMOVED);
    EXPECT_EQ(KylCloseSensor(handle), KYL_SUCCESS);

    for (const auto& event : recorder.Events())
    {
        if (event.kind == EventKind::Device)
        {
            EXPECT_NE(event.thread, std::this_thread::get_id());
        }
    }
}

TEST_F(KylDriverTest, InjectedErrorsAndStatesReachTheirCallbacks)
{
    const std::int32_t handle = Open("100001");
    ASSERT_EQ(KylSimInjectError("100001", 0xD000000Cu), KYL_SUCCESS);
    ASSERT_EQ(KylSimInjectState("100001", 7), KYL_SUCCESS);
    ASSERT_TRUE(recorder.WaitForCount(EventKind::Error, 1, handle));
    ASSERT_TRUE(recorder.WaitForCount(EventKind::State, 1, handle));
    for (const auto& event : recorder.Events())
    {
        if (event.kind == EventKind::Error)
        {
            // The code has its top bit set and must arrive unchanged, not as a negative number.
            EXPECT_EQ(event.value, 0xD000000Cu);
        }
        if (event.kind == EventKind::State)
        {
            EXPECT_EQ(event.value, 7);
        }
    }
    // A serial that is not on the bench is refused.
    EXPECT_EQ(KylSimInjectError("424242", 1u), KYL_STATUS_NO_SUCH_DEVICE);
}

TEST_F(KylDriverTest, SingleTriggerWaitsInStateTwoUntilTriggered)
{
    struct Case
    {
        const char* what;
        KylSimSignal signal;
        // The whole command, sent among the others below. In the first case the level of 1e-3 lies
        // above the pulse of 1e-6, in the second the level of 1e-4 lies below the carrier of 1e-3.
        const char* level;
    };
    // A level trigger needs a crossing: a pulse below the level never makes
    // one, nor does a steady carrier above it.
    const Case cases[] = {{"pulse below the level", {1e-6, 0.0, 1e-10, 1e-3, 0.25}, "TRIG:LEV 1e-3"},
                          {"steady carrier above the level", {1e-3, 0.0, 1e-9, 1e-3, 1.0}, "TRIG:LEV 1e-4"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::int32_t handle = Open("100001");
        ASSERT_EQ(KylSimSetSignal("100001", &c.signal), KYL_SUCCESS);
        for (const char* command :
             {"SENS:FUNC \"XTIM:POW\"", "SENS:TRAC:TIME 0.001", "SENS:TRAC:POIN 100", "SENS:AUX RNDMAX",
              "TRIG:SOUR INT", c.level, "TRIG:ATR:STAT OFF", "INIT:CONT OFF"})
            SendAndWait(handle, command);
        // Drops what the setup commands left, so that the first result fetched after the trigger
        // is the trace.
        KylEmptyAllBuffers(handle);
        const std::size_t dataBefore = recorder.Count(EventKind::Data, handle);
        SendAndWait(handle, "INIT:IMM");
        ASSERT_TRUE(recorder.WaitForCount(EventKind::State, 1, handle));
        // The first state is the right one to look at because the handle is new in this round and
        // handles are not used twice, so no state of the former round is among them.
        EXPECT_EQ(StatesOf(handle).front(), KYL_STATE_WAITING_FOR_TRIGGER);
        std::this_thread::sleep_for(std::chrono::milliseconds(50)); // 2.5 s of sensor time
        // The sensor had time to measure and did not: without a crossing no result may come before
        // the trigger command.
        EXPECT_EQ(recorder.Count(EventKind::Data, handle), dataBefore);

        SendAndWait(handle, "TRIG:IMM");
        ASSERT_TRUE(recorder.WaitForCount(EventKind::Data, dataBefore + 1, handle));
        Answer answer;
        ASSERT_EQ(KylGetData(handle, &answer.type, &answer.group, &answer.param), KYL_SUCCESS);
        EXPECT_EQ(answer.type, KYL_RESULT_AUX_FLOAT_ARRAYS);
        std::int32_t length = 0;
        ASSERT_EQ(KylGetAuxFloatArrayLength(handle, &length), KYL_SUCCESS);
        // The trace has the 100 points set with SENS:TRAC:POIN, and so have its auxiliary arrays,
        // which are read together with it below.
        EXPECT_EQ(length, 100);
        std::vector<float> average(100), random(100), peak(100);
        std::int32_t read = 0;
        ASSERT_EQ(KylGetAuxFloatArray(handle, average.data(), random.data(), peak.data(), 100, &read),
                  KYL_SUCCESS);
        EXPECT_EQ(read, 100);
        // After the single measurement the sensor is idle again.
        EXPECT_TRUE(recorder.WaitUntil(
            [&](const std::vector<Event>& events)
            {
                // Goes from the newest event back, so the handle's latest state decides. An idle
                // state from before the measurement does not count, and without any state the wait
                // goes on.
                for (auto event = events.rbegin(); event != events.rend(); ++event)
                    if (event->kind == EventKind::State && event->handle == handle)
                        return event->value == KYL_STATE_IDLE;
                return false;
            }));
        // Closed within the round, because the next one opens the same sensor and an open sensor
        // is refused as in use.
        EXPECT_EQ(KylCloseSensor(handle), KYL_SUCCESS);
    }
}

TEST_F(KylDriverTest, CommandLogListsWhatTheSensorReceived)
{
    const std::int32_t handle = Open("100001");
    // Cleared after the open, so that only the two commands below can be in the log.
    KylSimClearCommandLog("100001");
    SendAndWait(handle, "*RST");
    SendAndWait(handle, "SENS:FREQ 1.5e+09");
    char log[256] = {};
    // The length counts the line breaks but not the terminator: 5 for "*RST" and its break, 18 for
    // the frequency command and its break.
    EXPECT_EQ(KylSimGetCommandLog("100001", log, sizeof log), 23);
    EXPECT_STREQ(log, "*RST\nSENS:FREQ 1.5e+09\n");
}

// A sensor that measures for hours is sent commands at every start and stop:
// its log keeps the newest ones only, and memory stays flat.
TEST_F(KylDriverTest, CommandLogKeepsTheNewestCommandsOnly)
{
    const std::int32_t handle = Open("100001");
    KylSimClearCommandLog("100001");
    // Ten more than the log holds. The frequencies count up from 1000000, so 1000000 to 1000009
    // are pushed out and 1000010 is the oldest one left.
    const int sent = KYL_SIM_COMMAND_LOG_LINES + 10;
    for (int i = 0; i < sent; ++i)
        ASSERT_EQ(KylSendCommand(handle, ("SENS:FREQ " + std::to_string(1000000 + i)).c_str(), 0), KYL_SUCCESS);
    // No acceptance is waited for, so a command must stand in the log when KylSendCommand returns.
    // With no buffer the call gives only the length, to which the terminator is added below.
    const std::int32_t length = KylSimGetCommandLog("100001", nullptr, 0);
    std::vector<char> log(static_cast<std::size_t>(length) + 1);
    KylSimGetCommandLog("100001", log.data(), static_cast<std::int32_t>(log.size()));
    const std::string text(log.data());
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), KYL_SIM_COMMAND_LOG_LINES);
    EXPECT_EQ(text.rfind("SENS:FREQ 1000010\n", 0), 0u) << text.substr(0, 40);
    // A line has 18 characters: 10 for "SENS:FREQ ", 7 digits and the line break.
    EXPECT_EQ(text.substr(text.size() - 18), "SENS:FREQ " + std::to_string(1000000 + sent - 1) + "\n");
}

TEST_F(KylDriverTest, ErrorTextsGiveTheirLengthFirst)
{
    // A code that is given only as a number must have a text as well.
    for (KylStatus code : {KYL_STATUS_NO_RESULT, KYL_ERROR_ZEROING_FAILED, 0xD0001234u})
    {
        const std::int32_t length = KylGetErrorText(code, nullptr, 0);
        ASSERT_GT(length, 0);
        std::vector<char> buffer(2 * length + 1, 'x');
        // The size counts text alone here: with room for exactly that many bytes the whole text is
        // written, and the test adds the zero itself. KylGetStringResult differs, as it keeps one
        // byte of its size for the terminator.
        EXPECT_EQ(KylGetErrorText(code, buffer.data(), length), length);
        buffer[length] = '\0';
        EXPECT_EQ(std::strlen(buffer.data()), static_cast<std::size_t>(length));
    }
}

TEST_F(KylDriverTest, BenchComesFromTheEnvironment)
{
    KylCloseDriver();
    setenv("HVKYL_SIM", "KYL-33HN:7001; KYL-50HD:7002", 1);
    // Without a text the bench is read from HVKYL_SIM. After a reset the driver is opened again
    // before the list is read, here and below.
    ASSERT_EQ(KylSimReset(nullptr), KYL_SUCCESS);
    ASSERT_EQ(KylOpenDriver(), KYL_SUCCESS);
    auto devices = DeviceList();
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].type, "KYL-33HN");
    EXPECT_EQ(devices[1].serial, "7002");

    EXPECT_EQ(KylSimReset("seed=5\nKYL-18P:1 pulse=-10 duty=0.5 firmware=4.1.2\nKYL-18P:2 unplugged=1\n"),
              KYL_SUCCESS);
    ASSERT_EQ(KylOpenDriver(), KYL_SUCCESS);
    devices = DeviceList();
    // The second sensor is on the bench but unplugged, so only the first is listed.
    ASSERT_EQ(devices.size(), 1u);
    KylSimSignal signal{};
    ASSERT_EQ(KylSimGetSignal("1", &signal), KYL_SUCCESS);
    // The text gives the pulse in dBm and the signal holds watts: -10 dBm is 0.1 mW, or 1e-4 W.
    EXPECT_DOUBLE_EQ(signal.pulsePowerW, 1e-4);
    EXPECT_DOUBLE_EQ(signal.dutyCycle, 0.5);

    // Per process: runs of this suite in parallel must not share the file.
    const std::string path = ::testing::TempDir() + "kylsim_bench_" + std::to_string(getpid()) + ".txt";
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("# two sensors\nKYL-18P:11 noise=-40\nKYL-08C:12 inuse=1\n", file);
    std::fclose(file);
    // A leading @ names a file to read the bench from. Its line starting with # is skipped, so two
    // sensors remain.
    EXPECT_EQ(KylSimReset(("@" + path).c_str()), KYL_SUCCESS);
    ASSERT_EQ(KylOpenDriver(), KYL_SUCCESS);
    devices = DeviceList();
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[1].type, "KYL-08C");
    std::int32_t handle = 0;
    // A sensor marked inuse=1 is listed like the others, but opening it is refused.
    EXPECT_EQ(KylOpenSensor(devices[1].resource.c_str(), &handle), KYL_STATUS_IN_USE);
    std::remove(path.c_str());

    EXPECT_EQ(KylSimReset("KYL-18P"), KYL_STATUS_INVALID_PARAMETER); // no serial: nothing guessed
    ASSERT_EQ(KylOpenDriver(), KYL_SUCCESS);
    EXPECT_TRUE(DeviceList().empty());
    // The variable belongs to the whole process and would otherwise reach later tests that reset
    // the bench without a text.
    unsetenv("HVKYL_SIM");
}

// A text the simulator cannot read gives no sensors, and standard error
// says where and why and which forms it reads, for the program and the
// tests alike: a readable text says nothing there.
TEST_F(KylDriverTest, AnUnreadableBenchIsToldOnStandardErrorAndHasNoSensors)
{
    const struct
    {
        const char* text;
        const char* reason;
    } unreadable[] = {
        {"KYL-18P:100001 pulse=-10; KYL-18P:100002 pulse=-20", "line 1: \"pulse=-10;\" is no key=value a sensor takes"},
        {"KYL-18P:100001;pulse=-10;duty=0.5", "line 1: \"KYL-18P:100001;pulse=-10;duty=0.5\" is no sensor (type:serial)"},
        {"KYL-18P:100001 colour=red", "line 1: \"colour=red\" is no key=value a sensor takes"},
        {"speedup=0\nKYL-18P:100001", "line 1: \"speedup=0\" is no seed=N or speedup=X of the bench"},
        {"KYL-18P:100001\nKYL-18P", "line 2: \"KYL-18P\" is no sensor (type:serial)"},
        {"KYL-18P, 100002", "\"KYL-18P\" is no sensor (type:serial)"},
        {"@/nonexistent/bench.txt", "the file \"/nonexistent/bench.txt\" cannot be read"},
        // A type the simulator has no family for would give a sensor without limits.
        {"XYZ:1",
         "\"XYZ\" is no sensor type the simulator knows (a type ends in P, PN, C, CN, H, HN, HD, HDN, "
         "HBD or HBDN)"},
        {"KYL-18P:1\nKYL-18PX:2 duty=0.5",
         "line 2: \"KYL-18PX\" is no sensor type the simulator knows (a type ends "
         "in P, PN, C, CN, H, HN, HD, HDN, HBD or HBDN)"},
    };
    for (const auto& c : unreadable)
    {
        SCOPED_TRACE(c.text);
        // The round before opened the driver at its end, so it is closed before the bench changes.
        KylCloseDriver();
        setenv("HVKYL_SIM", c.text, 1);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(KylSimReset(nullptr), KYL_STATUS_INVALID_PARAMETER);
        const std::string told = ::testing::internal::GetCapturedStderr();
        // Only the start of the message is compared, up to the end of its first line. What follows
        // is the help on the readable forms, of which one example is looked for below.
        EXPECT_EQ(told.rfind(std::string("HVKYL_SIM cannot be read (") + c.reason +
                                 "); the simulator has no sensors.\n",
                             0),
                  0u)
            << told;
        EXPECT_NE(told.find("\"KYL-18P:100001 pulse=-10 duty=0.5\""), std::string::npos) << told;
        // An unreadable bench does not keep the driver from opening; it opens with an empty list.
        ASSERT_EQ(KylOpenDriver(), KYL_SUCCESS);
        EXPECT_TRUE(DeviceList().empty());
    }

    KylCloseDriver();
    setenv("HVKYL_SIM", "KYL-18P:100001 pulse=-10\nKYL-18P:100002 duty=0.5", 1);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(KylSimReset(nullptr), KYL_SUCCESS);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(KylOpenDriver(), KYL_SUCCESS);
    EXPECT_EQ(DeviceList().size(), 2u);
    unsetenv("HVKYL_SIM");

    // A test's own text is told the same way.
    ::testing::internal::CaptureStderr();
    // The message names its source, so a text passed to KylSimReset is not blamed on the
    // environment variable.
    EXPECT_EQ(KylSimReset("KYL-18P:100001 pulse=loud"), KYL_STATUS_INVALID_PARAMETER);
    EXPECT_EQ(::testing::internal::GetCapturedStderr().rfind(
                  "The bench of KylSimReset cannot be read (line 1: \"pulse=loud\" is no key=value", 0),
              0u);
}

TEST_F(KylDriverTest, ResultGettersCheckTheirArgumentsThenTheCurrentSlotThenItsType)
{
    float reals[3] = {};
    std::int32_t integers[3] = {};
    std::uint32_t words[3] = {};
    std::vector<char> bytes(64);
    std::vector<float> first(4096), second(4096), third(4096);
    // Far more than the 100 points of the traces below, so no array is cut for lack of room.
    const std::int32_t capacity = static_cast<std::int32_t>(first.size());
    std::int32_t length = 0;
    std::int32_t read = 0;
    // One result getter with two ways to call it. The lambdas write to the shared buffers above,
    // whose contents are not looked at: only the status counts.
    struct Getter
    {
        const char* name;
        // Called with valid arguments, or with one missing or negative.
        std::function<KylStatus(std::int32_t handle, bool valid)> call;
        std::set<std::int32_t> types; // the result types it reads
    };
    const Getter getters[] = {
        {"KylGetFloatResult",
         [&](std::int32_t h, bool valid)
         { return KylGetFloatResult(h, &reals[0], valid ? &reals[1] : nullptr, &reals[2]); },
         {KYL_RESULT_REAL_RANGE, KYL_RESULT_REAL_VALUE, KYL_RESULT_FLOAT_TRIPLE}},
        {"KylGetLongResult",
         [&](std::int32_t h, bool valid)
         { return KylGetLongResult(h, &integers[0], &integers[1], valid ? &integers[2] : nullptr); },
         {KYL_RESULT_INTEGER_RANGE, KYL_RESULT_INTEGER_VALUE}},
        {"KylGetBitfieldResult",
         [&](std::int32_t h, bool valid)
         { return KylGetBitfieldResult(h, valid ? &words[0] : nullptr, &words[1], &words[2]); },
         {KYL_RESULT_CHOICE, KYL_RESULT_BITFIELD, KYL_RESULT_GROUP_MASK}},
        {"KylGetBinaryResult",
         [&](std::int32_t h, bool valid) {
             // The size of -1 is the wrong argument here; the buffer itself is valid in both
             // calls.
             return KylGetBinaryResult(h, bytes.data(), valid ? static_cast<std::int32_t>(bytes.size()) : -1,
                                       &read);
         },
         {KYL_RESULT_BINARY}},
        {"KylGetFloatArrayLength",
         [&](std::int32_t h, bool valid) { return KylGetFloatArrayLength(h, valid ? &length : nullptr); },
         {KYL_RESULT_FLOAT_ARRAY, KYL_RESULT_AUX_FLOAT_ARRAYS}},
        {"KylGetFloatArray",
         [&](std::int32_t h, bool valid)
         { return KylGetFloatArray(h, first.data(), valid ? capacity : -1, &read); },
         {KYL_RESULT_FLOAT_ARRAY, KYL_RESULT_AUX_FLOAT_ARRAYS}},
        {"KylGetAuxFloatArrayLength",
         [&](std::int32_t h, bool valid) { return KylGetAuxFloatArrayLength(h, valid ? &length : nullptr); },
         {KYL_RESULT_AUX_FLOAT_ARRAYS}},
        {"KylGetAuxFloatArray",
         [&](std::int32_t h, bool valid)
         {
             return KylGetAuxFloatArray(h, first.data(), second.data(), third.data(), capacity,
                                        valid ? &read : nullptr);
         },
         {KYL_RESULT_AUX_FLOAT_ARRAYS}},
    };
    const std::int32_t noResult = -1;
    // Runs the eight getters against the current slot. They must not use the result up, since the
    // next getter in the table looks at the same one.
    const auto checkAll = [&](std::int32_t handle, std::int32_t type)
    {
        for (const Getter& getter : getters)
        {
            SCOPED_TRACE(std::string(getter.name) + " on result type " + std::to_string(type));
            // The bad argument is reported whatever the slot holds, even when it is empty or of
            // another type.
            EXPECT_EQ(getter.call(handle, false), KYL_STATUS_INVALID_PARAMETER);
            // With good arguments an empty slot comes first, then the type. A text is in none of
            // the sets, so on a text result the eight getters must all report the wrong type.
            const KylStatus expected = type == noResult           ? KYL_STATUS_NO_RESULT
                                       : getter.types.count(type) ? KYL_SUCCESS
                                                                  : KYL_STATUS_WRONG_RESULT_TYPE;
            EXPECT_EQ(getter.call(handle, true), expected);
        }
    };

    const std::int32_t handle = Open("100001");
    KylEmptyAllBuffers(handle);
    checkAll(handle, noResult);

    // Answers of many types: the parameter table, single values, a text, and
    // one single trace with and one without its auxiliary arrays.
    const KylSimSignal carrier = {1e-3, 0.0, 1e-9, 1e-3, 1.0};
    // The carrier is steady above the level of 1e-4 set below and so never crosses it. The trace
    // therefore comes only with TRIG:IMM.
    ASSERT_EQ(KylSimSetSignal("100001", &carrier), KYL_SUCCESS);
    for (const char* command : {"SYST:INIT", "SYST:MINP?", "SENS:AVER:COUN?", "SYST:INFO?",
                                "SENS:FUNC \"XTIM:POW\"", "SENS:TRAC:TIME 0.001", "SENS:TRAC:POIN 100",
                                "TRIG:SOUR INT", "TRIG:LEV 1e-4", "TRIG:ATR:STAT OFF", "INIT:CONT OFF"})
        SendAndWait(handle, command);
    // With RNDMAX the trace carries its auxiliary arrays, with NONE it is a plain float array. The
    // results stay in the queue until the loop below.
    for (const char* aux : {"SENS:AUX RNDMAX", "SENS:AUX NONE"})
    {
        SendAndWait(handle, aux);
        const std::size_t dataBefore = recorder.Count(EventKind::Data, handle);
        SendAndWait(handle, "INIT:IMM");
        SendAndWait(handle, "TRIG:IMM");
        ASSERT_TRUE(recorder.WaitForCount(EventKind::Data, dataBefore + 1, handle, std::chrono::seconds(60)));
    }

    std::set<std::int32_t> typesSeen;
    Answer answer;
    // Nothing is discarded between the rounds: KylGetData replaces the current result by itself.
    while (KylGetData(handle, &answer.type, &answer.group, &answer.param) == KYL_SUCCESS)
    {
        typesSeen.insert(answer.type);
        checkAll(handle, answer.type);
    }
    // Makes sure that the loop met these nine types and did not pass for want of results. Binary,
    // bit field and float triple results do not occur here, so their getters are tested only for
    // refusing.
    EXPECT_EQ(typesSeen, (std::set<std::int32_t>{
                             KYL_RESULT_CHOICE, KYL_RESULT_GROUP_MASK, KYL_RESULT_FLOAT_ARRAY,
                             KYL_RESULT_REAL_RANGE, KYL_RESULT_REAL_VALUE, KYL_RESULT_INTEGER_RANGE,
                             KYL_RESULT_INTEGER_VALUE, KYL_RESULT_TEXT, KYL_RESULT_AUX_FLOAT_ARRAYS}));
    // Empties the slot by hand, after which the getters must report no result again, as they did
    // at the start.
    ASSERT_EQ(KylDiscardResult(handle), KYL_SUCCESS);
    checkAll(handle, noResult);
}
