#include "MEVASensorSymbol.h"
#include "SensorInfoDlg.h"
#include "UIBitmapListElement.h"

#include "GuiEvents.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

namespace
{
class SensorSymbolInfoTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(HvTest::HasDisplay());
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("symbols"));
        m_symbol = new CMEVASensorSymbol(m_frame, 11356, CMEVASensorSymbol::MakeSymbolBitmap(),
                                         wxPoint(32, 2), wxSize(42, 12), wxBORDER_NONE);
        m_frame->Show();
    }
    void TearDown() override
    {
        if (m_frame)
            m_frame->Destroy();
        HvTest::DispatchPendingEvents();
    }

    void DoubleClickSymbol()
    {
        wxMouseEvent event(wxEVT_LEFT_DCLICK);
        event.SetEventObject(m_symbol);
        m_symbol->GetEventHandler()->ProcessEvent(event);
    }

    wxFrame* m_frame = nullptr;
    CMEVASensorSymbol* m_symbol = nullptr;
};

// What the information dialog showed while it was open.
struct SShownDialog
{
    int Count = 0;
    wxString Title;
    wxString Text;
    bool Editable = true;
    long TextStyle = 0;
    wxSize TextSize;
    bool HasParent = true;
};

// Closes every information dialog with OK as soon as it runs modally,
// noting what it showed; for the lifetime of the object.
class CInfoDialogCloser
{
public:
    explicit CInfoDialogCloser(SShownDialog& shown) : m_shown(shown)
    {
        wxTheApp->Bind(wxEVT_IDLE, &CInfoDialogCloser::OnIdle, this);
    }
    ~CInfoDialogCloser() { wxTheApp->Unbind(wxEVT_IDLE, &CInfoDialogCloser::OnIdle, this); }

private:
    void OnIdle(wxIdleEvent& event)
    {
        event.Skip();
        // Keep looking while the dialog is on its way.
        event.RequestMore();
        for (wxWindow* window : wxTopLevelWindows)
        {
            auto* dialog = dynamic_cast<CSensorInfoDlg*>(window);
            if (!dialog || !dialog->IsModal())
                continue;
            auto* text = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(CSensorInfoDlg::ID_INFO_TEXT));
            ++m_shown.Count;
            m_shown.Title = dialog->GetTitle();
            m_shown.HasParent = dialog->GetParent() != nullptr;
            if (text)
            {
                m_shown.Text = text->GetValue();
                m_shown.Editable = text->IsEditable();
                m_shown.TextStyle = text->GetWindowStyleFlag();
                m_shown.TextSize = text->GetSize();
            }
            dialog->EndModal(wxID_OK);
        }
    }

    SShownDialog& m_shown;
};
} // namespace

TEST_F(SensorSymbolInfoTest, DoubleClickShowsTheInformationTextReadOnly)
{
    const wxString info = wxS("Manufacturer:H&V\nType:KYL-18P\nSerial:100001\nSW Build:3.5.12\n");
    m_symbol->SetInfoText(info);
    SShownDialog shown;
    CInfoDialogCloser closer(shown);
    // From the event loop, as the toolkit delivers it.
    wxTheApp->CallAfter([this] { DoubleClickSymbol(); });
    ASSERT_TRUE(HvTest::WaitUntil([&shown] { return shown.Count > 0; }));

    EXPECT_EQ(shown.Count, 1);
    EXPECT_EQ(shown.Title, wxS("Sensor Info"));
    EXPECT_EQ(shown.Text, info);
    EXPECT_FALSE(shown.Editable);
    EXPECT_TRUE(shown.HasParent) << "over the window that shows the symbol";
    EXPECT_EQ(shown.TextStyle & (wxVSCROLL | wxHSCROLL | wxALWAYS_SHOW_SB), 0);
    EXPECT_EQ(shown.TextSize, wxSize(250, 380));
}

TEST_F(SensorSymbolInfoTest, ASymbolWithoutInformationIgnoresDoubleClicks)
{
    SShownDialog shown;
    CInfoDialogCloser closer(shown);
    DoubleClickSymbol();
    HvTest::DispatchPendingEvents();
    EXPECT_EQ(shown.Count, 0);
    EXPECT_TRUE(m_symbol->GetInfoText().empty());
}

// Real pointer input goes to whatever window lies under the pointer on the
// shared test display: suites named *RealInputTest run alone.
using SensorSymbolRealInputTest = SensorSymbolInfoTest;

TEST_F(SensorSymbolRealInputTest, ARealDoubleClickOnTheSymbolOpensTheDialog)
{
    m_symbol->SetInfoText(wxS("SW Build:3.5.12"));
    ASSERT_TRUE(HvTest::WaitUntil([this] { return m_symbol->IsShownOnScreen(); }));
    m_frame->Raise();
    HvTest::SettleDisplay();
    SShownDialog shown;
    CInfoDialogCloser closer(shown);
    wxUIActionSimulator mouse;
    const wxPoint target = m_symbol->GetScreenRect().GetPosition() + wxPoint(20, 6);
    mouse.MouseMove(target);
    ASSERT_TRUE(HvTest::WaitUntil([&target] { return wxGetMousePosition() == target; }));
    HvTest::SettleDisplay();
    mouse.MouseDblClick();
    EXPECT_TRUE(HvTest::WaitUntil([&shown] { return shown.Count == 1; }));
    EXPECT_EQ(shown.Text, wxS("SW Build:3.5.12"));
}

TEST_F(SensorSymbolInfoTest, InformationDialogHasItsTextAndOkButton)
{
    CSensorInfoDlg dialog(m_frame, wxID_ANY, wxS("Sensor Info"), wxS("line 1\nline 2"));
    auto* text = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(CSensorInfoDlg::ID_INFO_TEXT));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetName(), wxS("text"));
    EXPECT_TRUE(text->IsMultiLine());
    EXPECT_NE(dialog.FindWindow(wxID_OK), nullptr);
    EXPECT_EQ(dialog.FindWindow(wxID_OK)->GetLabel(), wxS("OK"));
    // The dialog fits its content.
    EXPECT_GE(dialog.GetClientSize().GetHeight(), 380);
}

TEST_F(SensorSymbolInfoTest, ElementDeletesOnlyTheWindowsItHas)
{
    auto* element = new CUIBitmapListElement;
    EXPECT_EQ(element->m_symbol, nullptr);
    EXPECT_EQ(element->m_colour, wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));
    delete element; // nothing created: nothing to delete

    element = new CUIBitmapListElement;
    wxWindowID labelId = wxWindow::NewControlId();
    element->m_label = new wxStaticText(m_frame, labelId, wxS("A"));
    delete element;
    EXPECT_EQ(m_frame->FindWindow(labelId), nullptr);
}
