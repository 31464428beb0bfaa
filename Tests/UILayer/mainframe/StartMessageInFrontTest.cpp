// The messages of the program's start stand in front of the main window,
// which the start keeps off screen until its windows are built: a sensor's
// message window that comes meanwhile goes up after the main window, not
// before it, where the main window (raised again as the start's windows took
// the keyboard) hid it.
#include "../numerical/NumericalWindowFixture.h"

#include "SensorMessageWindow.h"
#include "WindowKeyboard.h"
#include "X11Windows.h"

using namespace HvTest;

namespace
{
// Beside the two sensors of the set-up, one that another program holds.
class StartMessageInFrontTest : public CNumericalWindowTest
{
protected:
    const char* SensorBench() const override
    {
        return "KYL-18P:100001\nKYL-18P:100002\nKYL-18P:100003 inuse=1";
    }
};
} // namespace

// A start that brings a kept set-up back, with a sensor another program
// holds: "Sensor '...' is in use!" stands in front of the main window.
TEST_F(StartMessageInFrontTest, TheSensorInUseMessageOfAKeptSetUpsStartIsInFront)
{
    Command(ID_MENU_CONTINUOUS_WINDOW);
    CloseAndBuildAgain(true);
    ASSERT_FALSE(HasFatalFailure());
    m_frame->ShowWhenStarted();
    CSensorMessageWindow* message = nullptr;
    ASSERT_TRUE(WaitUntil(
        [this, &message]
        {
            for (CSensorMessageWindow* window : m_frame->GetSensorMessageWindows())
                if (window->GetMessageText().Contains(wxS("100003' is in use!")))
                    message = window;
            return message != nullptr;
        },
        std::chrono::seconds(30)));
    // The start done (its window built), both on screen.
    ASSERT_TRUE(WaitUntil([this] { return m_frame->IsShown() && m_frame->GetMeasWindowCount() == 1; },
                          std::chrono::seconds(30)));
    ASSERT_TRUE(WaitUntil([this] { return Settled(ExpectedChannels()); }));
    unsigned long mainWindow = 0;
    unsigned long messageWindow = 0;
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            mainWindow = ViewableXWindow(*m_frame);
            messageWindow = ViewableXWindow(*message);
            return mainWindow && messageWindow;
        }));
    SettleDisplay();
    EXPECT_TRUE(CX11Windows().IsStackedAbove(messageWindow, mainWindow));
}
