// The recorder choices of a task with an absent sensor: the real main window
// with the simulated sensors "A", "B" and "C" (100001 to 100003) saves a
// gated window that records a result of each; the file is opened while B is
// away (unplugged, or held by another program), measures, and is saved
// unchanged. Every recorder choice is written back as it was read, B's too;
// A's and C's are recorded meanwhile, and B's again once B is back.
#include "AbsentSensorsFixture.h"

#include "ContinuousNumericDisplayDCPanel.h"
#include "ContinuousNumericalDisplay.h"
#include "RecordingTrack.h"
#include "UIContinuousNumericalFrame.h"

#include <ostream>
#include <string>

using namespace HvTest;

namespace
{
enum class EAway
{
    Unplugged,
    HeldByAnotherProgram
};

struct SAwayCase
{
    const char* Name;
    EAway Away;
};

void PrintTo(const SAwayCase& awayCase, std::ostream* out)
{
    *out << awayCase.Name;
}

const SAwayCase AWAY_CASES[] = {{"Unplugged", EAway::Unplugged},
                                {"HeldByAnotherProgram", EAway::HeldByAnotherProgram}};

size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class AbsentSensorRecorderTracksTest : public CAbsentSensorsTest,
                                       public testing::WithParamInterface<SAwayCase>
{
protected:
    const char* SensorBench() const override { return "KYL-18P:100001,KYL-18P:100002,KYL-18P:100003"; }
    int ExpectedChannels() const override { return 3; }

    CUIContinuousNumericalFrame* Window() const
    {
        return CTaskFileWindows::WindowAt<CUIContinuousNumericalFrame>(*m_frame, 0);
    }
    // The first result of the panel's record items, as its popup menu
    // chooses it.
    void RecordFirstResult(int panel)
    {
        wxCommandEvent event(wxEVT_MENU, CUIContinuousNumericDisplayDCPanel::ID_MENU_RECORD_FIRST);
        Window()->GetDisplay()->GetPanel(panel)->GetEventHandler()->ProcessEvent(event);
        DispatchPendingEvents();
    }
    void BringBack(const char* serial)
    {
        if (GetParam().Away == EAway::HeldByAnotherProgram)
        {
            ASSERT_EQ(KylSimSetInUse(serial, 0), KYL_SUCCESS);
            ASSERT_EQ(KylSimUnplug(serial), KYL_SUCCESS);
        }
        ASSERT_EQ(KylSimPlug("KYL-18P", serial), KYL_SUCCESS);
        ASSERT_TRUE(WaitUntil([&] { return Settled(3); }, std::chrono::seconds(30)));
        DispatchPendingEvents();
    }
    int RecordedCount() const
    {
        int recorded = 0;
        for (int slot = 0; slot < 4; ++slot)
            recorded += Window()->GetRecordingTrack(slot) != nullptr;
        return recorded;
    }
    void TakeAway(const char* serial)
    {
        if (GetParam().Away == EAway::Unplugged)
        {
            Unplug({serial});
            return;
        }
        // Held by another program: the next scan finds it, but cannot open it.
        ASSERT_EQ(KylSimSetInUse(serial, 1), KYL_SUCCESS);
        Unplug({serial});
        ASSERT_EQ(KylSimPlug("KYL-18P", serial), KYL_SUCCESS);
        ASSERT_TRUE(WaitUntil(
            [&] { return m_frame->GetPendingSensorMessage().Contains(wxS("in use")) && Settled(2); },
            std::chrono::seconds(30)));
        DispatchPendingEvents();
    }
};
} // namespace

TEST_P(AbsentSensorRecorderTracksTest, EveryRecorderChoiceIsSavedAsItWasRead)
{
    Command(ID_MENU_GATED_WINDOW);
    ASSERT_NE(Window(), nullptr);
    for (int panel = 0; panel < 3; ++panel)
        RecordFirstResult(panel);
    for (int slot = 0; slot < 3; ++slot)
        ASSERT_NE(Window()->GetRecordingTrack(slot), nullptr) << slot;
    const wxString read = m_files.SaveAs(*m_frame, "present.tsk");
    const std::string original = CTaskFileWindows::Bytes(read);
    ASSERT_EQ(3u, CountOf(original, "<RecorderTrack>")) << original;

    TakeAway("100002");
    m_files.Load(*m_frame, read);
    ASSERT_NE(Window(), nullptr);
    // Measured for a while: the window looks at its result panels again.
    ASSERT_TRUE(StartAndAwaitSetUp("100001"));
    EXPECT_TRUE(
        WaitUntil([&] { return Window()->GetDisplay()->GetUpdateCount(0) > 2; }, std::chrono::seconds(30)));
    Command(ID_MENU_STOP);
    const std::string again = CTaskFileWindows::Bytes(m_files.SaveAs(*m_frame, "again.tsk"));
    EXPECT_EQ(3u, CountOf(again, "<RecorderTrack>"));
    EXPECT_TRUE(original == again) << CTaskFileWindows::FirstDifferingLine(original, again);
    // The connected sensors' results are recorded again.
    EXPECT_EQ(2, RecordedCount());

    // Back again, the sensor's result is recorded as well.
    BringBack("100002");
    EXPECT_TRUE(WaitUntil([&] { return RecordedCount() == 3; }, std::chrono::seconds(30)));
    const std::string back = CTaskFileWindows::Bytes(m_files.SaveAs(*m_frame, "back.tsk"));
    EXPECT_TRUE(original == back) << CTaskFileWindows::FirstDifferingLine(original, back);
}

INSTANTIATE_TEST_SUITE_P(Away, AbsentSensorRecorderTracksTest, testing::ValuesIn(AWAY_CASES),
                         [](const testing::TestParamInfo<SAwayCase>& info)
                         { return std::string(info.param.Name); });
