// The message window of the device merge shows its whole text, wrapped to a
// readable width, whatever the message's length.
#include "SensorMessageWindow.h"

#include "GuiEvents.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/stattext.h>

using namespace HvTest;

TEST(SensorMessageWindowTest, TheWindowFitsItsWholeTextWrappedToAReadableWidth)
{
    ASSERT_TRUE(HasDisplay());
    auto* owner = new wxFrame(nullptr, wxID_ANY, wxS("owner"), wxDefaultPosition, wxSize(600, 400));
    owner->Show();
    const wxString resource = wxS("TCPIP0::127.0.0.2::hislip0,40137::INSTR");
    const wxString messages[] = {
        wxS("Sensor '") + resource + wxS("' runs in legacy mode and cannot be used!"),
        wxS("Sensor '") + resource + wxS("' is in use!"),
        wxS("Sensor 'USB::0x0AAD::0x0137::100001' is in use by another program and is left out until it is "
            "free again; the other sensors of the task are measured meanwhile."),
    };
    for (const wxString& message : messages)
    {
        SCOPED_TRACE(message.ToStdString());
        auto* window = new CSensorMessageWindow(owner, wxS("Messages"), message, 0);
        DispatchPendingEvents();
        EXPECT_EQ(window->GetMessageText(), message);
        auto* text = dynamic_cast<wxStaticText*>(window->FindWindow(CSensorMessageWindow::ID_MESSAGE_TEXT));
        ASSERT_NE(text, nullptr);
        // The whole text: the control is as large as its lines need and lies
        // inside the window.
        const wxSize needed = text->GetBestSize();
        EXPECT_GE(text->GetSize().x, needed.x);
        EXPECT_GE(text->GetSize().y, needed.y);
        const wxRect client(wxPoint(0, 0), window->GetClientSize());
        EXPECT_TRUE(client.Contains(text->GetRect())) << text->GetRect().x << "," << text->GetRect().width;
        // Wrapped: never wider than the longest word plus a line of text.
        const int lineWidth = 60 * text->GetCharWidth();
        EXPECT_LE(needed.x, std::max(lineWidth, text->GetTextExtent(wxS("'") + resource + wxS("'")).x) + 2);
        window->Destroy();
        DispatchPendingEvents();
    }
    owner->Destroy();
    DispatchPendingEvents();
}
