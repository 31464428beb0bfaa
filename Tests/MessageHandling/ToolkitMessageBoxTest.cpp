// The box the program shows when no test presenter is installed: the title
// is the caption, also the toolkit's default one, the box stands centred
// over its owner (or the screen) and above a window that stays on top, and
// the button pressed is the answer.
#include "MessageBoxes.h"
#include "GuiEvents.h"
#include "TestDisplay.h"
#include "WindowKeyboard.h"
#include "X11Windows.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <chrono>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace
{
struct SShownBox
{
    wxString title;
    wxRect rect;
    bool stayOnTop = false;
    // The box's texts as shown, one line each, and whether each is shown
    // whole within the box.
    std::vector<wxString> lines;
    bool linesWhole = true;
};

void ReadShownLines(const wxWindow& window, const wxRect& box, SShownBox& shown)
{
    for (const wxWindow* child : window.GetChildren())
    {
        if (const auto* text = dynamic_cast<const wxStaticText*>(child))
        {
            shown.lines.push_back(text->GetLabel());
            const wxRect rect = text->GetScreenRect();
            shown.linesWhole = shown.linesWhole && box.Contains(rect) &&
                               text->GetSize().x >= text->GetTextExtent(text->GetLabel()).x;
        }
        ReadShownLines(*child, box, shown);
    }
}

// Ends the first modal box that appears with the given button and notes
// what it showed: the title as the display has it, and the box's place. A
// box that is no dialog of the toolkit (the platform's own box) is closed
// through the display after a while, so that the test ends.
class CBoxAnswerer : public wxTimer
{
public:
    explicit CBoxAnswerer(int button, const wxString& title = wxS("Message")) : m_button(button), m_title(title)
    {
        Start(10);
    }
    void Notify() override
    {
        ++m_ticks;
        if (!m_titled && (m_titled = m_display.FindWindow(getpid(), m_title.utf8_string())) != 0)
            Shown.title = m_title;
        for (wxWindow* window : wxTopLevelWindows)
        {
            auto* dialog = dynamic_cast<wxDialog*>(window);
            if (!dialog || !dialog->IsModal() || !dialog->IsShownOnScreen())
                continue;
            if (Shown.title.empty() && m_ticks < 200)
                return;
            Stop();
            Shown.rect = dialog->GetScreenRect();
            ReadShownLines(*dialog, Shown.rect, Shown);
            Shown.stayOnTop = dialog->HasFlag(wxSTAY_ON_TOP);
            dialog->EndModal(m_button);
            return;
        }
        if (m_ticks > 300)
            if (const unsigned long box = m_titled ? m_titled : m_display.FindWindow(getpid(), std::string()))
                m_display.RequestClose(box);
    }
    SShownBox Shown;

private:
    HvTest::CX11Windows m_display;
    int m_button;
    wxString m_title;
    int m_ticks = 0;
    unsigned long m_titled = 0;
};

// How a user (or the program's close) leaves a box without pressing one of
// its buttons.
enum class ELeave
{
    EscapeKey,
    CloseBox,
    EndedByTheProgram
};

// Leaves the first modal box that is on screen in the given way: a real
// Escape on the display's keyboard, the window manager's close request, or
// the end a close of the program asks of it. A box still open 5 s later is
// ended with Help, which no case expects.
class CBoxLeaver : public wxTimer
{
public:
    explicit CBoxLeaver(ELeave way) : m_way(way) { Start(10); }
    void Notify() override
    {
        for (wxWindow* window : wxTopLevelWindows)
        {
            auto* dialog = dynamic_cast<wxDialog*>(window);
            if (!dialog || !dialog->IsModal() || !HvTest::ViewableXWindow(*dialog))
                continue;
            if (m_left)
            {
                if (std::chrono::steady_clock::now() - m_leftAt > std::chrono::seconds(5))
                {
                    Stop();
                    dialog->EndModal(wxID_HELP);
                }
                return;
            }
            m_left = true;
            m_leftAt = std::chrono::steady_clock::now();
            Leave(*dialog);
            return;
        }
    }

private:
    void Leave(wxDialog& dialog)
    {
        switch (m_way)
        {
        case ELeave::EscapeKey:
            if (HvTest::GiveKeyboardToWindow(dialog))
                wxUIActionSimulator().Char(WXK_ESCAPE);
            break;
        case ELeave::CloseBox:
            HvTest::CX11Windows().RequestClose(HvTest::ViewableXWindow(dialog));
            break;
        case ELeave::EndedByTheProgram:
            dialog.EndModal(wxID_CANCEL);
            break;
        }
    }

    ELeave m_way;
    bool m_left = false;
    std::chrono::steady_clock::time_point m_leftAt;
};

bool CentredOver(const wxRect& box, const wxRect& area)
{
    const wxPoint boxCentre(box.x + box.width / 2, box.y + box.height / 2);
    const wxPoint areaCentre(area.x + area.width / 2, area.y + area.height / 2);
    return std::abs(boxCentre.x - areaCentre.x) <= 2 && std::abs(boxCentre.y - areaCentre.y) <= 2;
}
} // namespace

TEST(ToolkitMessageBoxTest, TheCaptionIsTheTitleAndTheBoxStandsCentredOverItsOwner)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    {
        // Before any window: the start-up box over the screen.
        CBoxAnswerer answerer(wxID_OK);
        EXPECT_EQ(ShowMessageBoxStyled(wxS("Another program instance is already running, aborting."), wxS("Message"),
                                       wxOK | wxCENTRE),
                  wxOK);
        EXPECT_EQ(answerer.Shown.title, wxS("Message"));
        EXPECT_TRUE(CentredOver(answerer.Shown.rect, wxDisplay(0u).GetGeometry())) << answerer.Shown.rect.x;
    }
    wxFrame* owner = new wxFrame(nullptr, wxID_ANY, wxS("owner"), wxPoint(40, 30), wxSize(700, 500));
    owner->Show();
    ASSERT_TRUE(HvTest::WaitUntil([owner] { return owner->IsShownOnScreen(); }));
    {
        CBoxAnswerer answerer(wxID_OK, wxS("H&V MEVA"));
        ShowMessageBoxEx(wxS("text"), wxS("H&V MEVA"), wxOK | wxCENTRE, owner);
        EXPECT_EQ(answerer.Shown.title, wxS("H&V MEVA"));
        EXPECT_TRUE(CentredOver(answerer.Shown.rect, owner->GetScreenRect())) << answerer.Shown.rect.x;
        EXPECT_FALSE(answerer.Shown.stayOnTop);
    }
    {
        // While a window that stays on top is shown (the recorder), the box
        // stays on top too, or it would open beneath it.
        wxFrame* onTop = new wxFrame(owner, wxID_ANY, wxS("on top"), wxDefaultPosition, wxDefaultSize,
                                     wxDEFAULT_FRAME_STYLE | wxSTAY_ON_TOP);
        onTop->Show();
        CBoxAnswerer answerer(wxID_OK, wxS("H&V MEVA"));
        ShowMessageBoxEx(wxS("Taskfile was modified."), wxS("H&V MEVA"), wxOK, owner);
        EXPECT_TRUE(answerer.Shown.stayOnTop);
        onTop->Destroy();
    }
    owner->Destroy();
    // Gone before the next case, which counts the windows on screen.
    HvTest::WaitUntil([] { return wxTopLevelWindows.empty(); });
}

TEST(ToolkitMessageBoxTest, TheButtonPressedIsTheAnswer)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    const struct
    {
        long style;
        int button;
        int answer;
    } cases[] = {
        {wxOK, wxID_OK, wxOK},
        {wxYES_NO | wxCANCEL, wxID_YES, wxYES},
        {wxYES_NO | wxCANCEL, wxID_NO, wxNO},
        {wxYES_NO | wxCANCEL, wxID_CANCEL, wxCANCEL},
        {wxOK | wxCANCEL, wxID_CANCEL, wxCANCEL},
    };
    for (const auto& each : cases)
    {
        CBoxAnswerer answerer(each.button);
        EXPECT_EQ(ShowMessageBoxStyled(wxS("Save?"), wxS("Message"), each.style), each.answer) << each.button;
    }
}

// Escape, the close box and an end by the program give the box's cautious
// answer: Cancel where it has one, else No, else OK. The toolkit's own box
// pressed Yes in a box of Yes and No, and so replaced or removed what the
// question was about.
TEST(ToolkitMessageBoxTest, LeftWithoutAButtonTheBoxGivesItsCautiousAnswer)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    const struct
    {
        long style;
        int answer;
    } cases[] = {
        {wxOK, wxOK},
        {wxOK | wxCANCEL, wxCANCEL},
        {wxYES_NO, wxNO},
        {wxYES_NO | wxNO_DEFAULT, wxNO},
        {wxYES_NO | wxICON_EXCLAMATION, wxNO},
        {wxYES_NO | wxCANCEL, wxCANCEL},
    };
    for (ELeave way : {ELeave::EscapeKey, ELeave::CloseBox, ELeave::EndedByTheProgram})
    {
        for (const auto& each : cases)
        {
            CBoxLeaver leaver(way);
            EXPECT_EQ(ShowMessageBoxStyled(wxS("Do you want to replace it?"), wxS("Attention"), each.style),
                      each.answer)
                << "style " << each.style << ", way " << static_cast<int>(way);
        }
    }
}

// A long path (no blank in it) is wrapped after its separators: the box
// stays narrower than the screen, and every line shows whole, so the whole
// path can be read, with nothing added but line breaks.
TEST(ToolkitMessageBoxTest, ALongPathIsWrappedWithinTheScreen)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    wxString path;
    while (path.length() < 400)
        path << wxS("/folder") << path.length();
    path << wxS("/task.tsk");
    const wxString text =
        wxS("The task file\n") + path + wxS("\ncould not be saved: No space left on device");
    const wxRect screen = wxDisplay(0u).GetClientArea();
    for (long icon : {wxICON_ERROR, wxICON_INFORMATION})
    {
        CBoxAnswerer answerer(wxID_OK, wxS("Error"));
        ShowMessageBoxStyled(text, wxS("Error"), wxOK | icon);
        ASSERT_FALSE(answerer.Shown.lines.empty());
        EXPECT_LT(answerer.Shown.rect.width, screen.width) << answerer.Shown.rect.width;
        EXPECT_TRUE(screen.Contains(answerer.Shown.rect));
        EXPECT_TRUE(answerer.Shown.linesWhole);
        EXPECT_GT(answerer.Shown.lines.size(), 3u);
        wxString shown;
        for (const wxString& line : answerer.Shown.lines)
            shown << line;
        wxString expected = text;
        expected.Replace(wxS("\n"), wxString());
        EXPECT_EQ(expected, shown);
    }
}
