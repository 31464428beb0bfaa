/*
 * Checks the reminder for sensors with old firmware at three levels. Plain tests cover the minimum
 * version for a type text and the conditions under which a channel node qualifies. A fixture then
 * drives the reminder dialog alone, feeding it texts and sending it button events. The last test
 * runs the path through the main frame: a channel list goes in, the dialog is created on demand,
 * and a flag on the node keeps a dismissed sensor from being listed again.
 */
#include "FWUpdateReminder.h"
#include "SensorFirmwareCheck.h"

#include "ChannelList.h"
#include "../MainFrameFixture.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
// The default handle stands for an open sensor; a case that needs a closed one passes 0.
CSensorIdentification Sensor(const char* type, const char* serial, int firmware, uint32_t handle = 5)
{
    CSensorIdentification identification;
    CSensorIdentification::CopyText(identification.SensorType, type);
    CSensorIdentification::CopyText(identification.SerialNumber, serial);
    identification.FirmwareVersion = firmware;
    identification.SensorHandle = handle;
    identification.ConnectionType = SENSOR_CONNECTION_DRIVER;
    return identification;
}

// A missing control yields a text no case expects, so the comparison fails readably and an empty
// list stays distinct from no list at all.
wxString ListText(CFWUpdateReminder& reminder)
{
    auto* text = dynamic_cast<wxTextCtrl*>(reminder.FindWindow(CFWUpdateReminder::ID_SENSOR_LIST));
    return text ? text->GetValue() : wxString(wxS("<no list>"));
}

// ProcessEvent runs the handler before it returns, so callers can check the dialog's state on the
// next line.
void Click(wxWindow& dialog, int id)
{
    wxCommandEvent event(wxEVT_BUTTON, id);
    dialog.GetEventHandler()->ProcessEvent(event);
}
} // namespace

TEST(FirmwareMinimumTest, MinimumFollowsTheTypeText)
{
    // Matching is case-sensitive: "kyl4p" falls to the default 41300. "KYL4P" counts only at the
    // start, as "XKYL4P" shows, while "KYL-Q7" is also found inside a longer text.
    const struct
    {
        const char* type;
        int minimum;
    } cases[] = {
        {"KYL4P", 151200}, {"KYL4PX-2", 151200}, {"KYL12C", 151200},     {"KYL70H", 151200}, {"kyl4p", 41300},
        {"XKYL4P", 41300}, {"KYL-Q7", 13104},    {"HV KYL-Q7 B", 13104}, {"KYL-18P", 41300}, {"", 41300},
    };
    for (const auto& row : cases)
        EXPECT_EQ(GetMinimumFirmwareVersion(row.type), row.minimum) << row.type;

    // The last two pairs of digits are the minor and patch numbers, without leading zeros: 13104
    // splits into 1, 31 and 04, giving V1.31.4.
    EXPECT_EQ(FormatFirmwareVersion(151200), wxS("V15.12.0"));
    EXPECT_EQ(FormatFirmwareVersion(13104), wxS("V1.31.4"));
    EXPECT_EQ(FormatFirmwareVersion(41300), wxS("V4.13.0"));
    EXPECT_EQ(MakeFirmwareReminderLine(Sensor("KYL4P", "100001", 0), 151200),
              wxS("KYL4P S/N 100001requires at least firmware V15.12.0"));
}

TEST(FirmwareMinimumTest, OnlyOpenPresentSensorsWithOldFirmwareNotYetRemindedQualify)
{
    CChannelList list;
    CChannelNode* old = list.AddOrMarkPresent(Sensor("KYL-18P", "1", 30512));
    EXPECT_TRUE(NeedsFirmwareReminder(*old));
    // Firmware equal to the minimum is enough.
    CChannelNode* current = list.AddOrMarkPresent(Sensor("KYL-18P", "2", 41300));
    EXPECT_FALSE(NeedsFirmwareReminder(*current));
    CChannelNode* closed = list.AddOrMarkPresent(Sensor("KYL-18P", "3", 30512, 0));
    EXPECT_FALSE(NeedsFirmwareReminder(*closed));
    // Added without being marked present, this node differs from the first in the one condition
    // under test.
    CChannelNode* absent = list.FindOrAddNode(Sensor("KYL-18P", "4", 30512));
    EXPECT_FALSE(NeedsFirmwareReminder(*absent));
    // This node qualified above, so the flag alone turns the answer.
    old->FirmwareReminderShown = true;
    EXPECT_FALSE(NeedsFirmwareReminder(*old));
}

class FirmwareReminderDialogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(HvTest::HasDisplay());
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("owner"));
        m_reminder = new CFWUpdateReminder(m_frame, wxS("Check Firmware Version"));
    }
    void TearDown() override
    {
        // Null when SetUp stopped at the display check, since TearDown runs even then.
        if (m_frame)
            m_frame->Destroy();
        // Destroying a top-level window is deferred; handling pending events lets the deletion
        // happen before the next test.
        HvTest::DispatchPendingEvents();
    }

    wxFrame* m_frame = nullptr;
    // Owned by the frame as its child, so it is not destroyed separately.
    CFWUpdateReminder* m_reminder = nullptr;
};

TEST_F(FirmwareReminderDialogTest, StartsHiddenWithItsMessage)
{
    EXPECT_FALSE(m_reminder->IsShown());
    EXPECT_EQ(m_reminder->GetTitle(), wxS("Check Firmware Version"));
    auto* message = dynamic_cast<wxStaticText*>(m_reminder->FindWindow(CFWUpdateReminder::ID_MESSAGE_TEXT));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->GetLabel(), wxS("Firmware update is recommended!\n\nMEVA can be used with KYL Power "
                                       "Sensors which are\nequipped with older firmware, but you may "
                                       "observe\nrestrictions."));
    EXPECT_EQ(ListText(*m_reminder), wxEmptyString);
}

TEST_F(FirmwareReminderDialogTest, ListsEachTextOnceInOrderAndOkEmptiesIt)
{
    m_reminder->AddSensor(wxS("first"));
    m_reminder->AddSensor(wxS("second"));
    m_reminder->AddSensor(wxS("first"));
    EXPECT_TRUE(m_reminder->IsShown());
    EXPECT_EQ(ListText(*m_reminder), wxS("first\nsecond"));

    Click(*m_reminder, wxID_OK);
    EXPECT_FALSE(m_reminder->IsShown());
    EXPECT_TRUE(m_reminder->GetSensorList().IsEmpty());

    m_reminder->AddSensor(wxS("third"));
    EXPECT_TRUE(m_reminder->IsShown());
    EXPECT_EQ(ListText(*m_reminder), wxS("third"));

    // Cancel and the close box end it the same way.
    Click(*m_reminder, wxID_CANCEL);
    EXPECT_FALSE(m_reminder->IsShown());
    m_reminder->AddSensor(wxS("fourth"));
    m_reminder->Close();
    EXPECT_FALSE(m_reminder->IsShown());
    EXPECT_TRUE(m_reminder->GetSensorList().IsEmpty());
}

TEST_F(FirmwareReminderDialogTest, RefreshRequestWithAnEmptyListHidesIt)
{
    // Shown by hand, because AddSensor would also put a text in the list.
    m_reminder->Show();
    Click(*m_reminder, CFWUpdateReminder::ID_REFRESH);
    EXPECT_FALSE(m_reminder->IsShown());
}

class MainFrameFirmwareTest : public HvTest::CMainFrameTest
{
};

TEST_F(MainFrameFirmwareTest, ASensorWithOldFirmwareIsListedOncePerRun)
{
    CChannelList list;
    m_frame->RemindOfOutdatedFirmware(&list);
    EXPECT_EQ(m_frame->GetFirmwareReminder(), nullptr); // made only when needed

    // One below the minimum of 151200, next to a sensor exactly at it that must stay off the list.
    CChannelNode* old = list.AddOrMarkPresent(Sensor("KYL4P", "100001", 151199));
    list.AddOrMarkPresent(Sensor("KYL4P", "100002", 151200));
    m_frame->RemindOfOutdatedFirmware(&list);
    CFWUpdateReminder* reminder = m_frame->GetFirmwareReminder();
    ASSERT_NE(reminder, nullptr);
    EXPECT_EQ(reminder->GetParent(), m_frame);
    EXPECT_EQ(reminder->GetTitle(), wxS("Check Firmware Version"));
    EXPECT_TRUE(reminder->IsShown());
    EXPECT_EQ(ListText(*reminder), wxS("KYL4P S/N 100001requires at least firmware V15.12.0"));
    EXPECT_TRUE(old->FirmwareReminderShown);

    // Dismissed, the same sensor is not listed again in this run.
    Click(*reminder, wxID_OK);
    m_frame->RemindOfOutdatedFirmware(&list);
    EXPECT_FALSE(reminder->IsShown());
    // Dismissing hides the dialog without destroying it, so the same object remains.
    EXPECT_EQ(m_frame->GetFirmwareReminder(), reminder);
    // A null list must be tolerated.
    m_frame->RemindOfOutdatedFirmware(nullptr);
}
