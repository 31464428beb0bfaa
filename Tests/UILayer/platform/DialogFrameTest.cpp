// The frame a window manager puts around a dialog, known before the dialog
// is shown, and the plain way where no manager tells it. The bare virtual
// display of the tests has no window manager; the cases give it the root
// properties a manager leaves, and a small manager of their own that answers
// frame requests (or lets the first one go unanswered), on a connection of
// its own.
#include "DialogFrame.h"
#include "DialogFrameClock.h"
#include "FrameAnswerGate.h"
#include "GuiEvents.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/frame.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <poll.h>
#include <thread>

namespace
{
using namespace std::chrono_literals;

// The gate's clock, moved on by the cases.
CFrameAnswerGate::Clock::time_point g_frameClockNow = CFrameAnswerGate::Clock::now();
CFrameAnswerGate::Clock::time_point FrameClockNow()
{
    return g_frameClockNow;
}

TEST(FrameAnswerGateTest, AFailedAskWaitsItsPauseAndAnAnswerOpensTheGate)
{
    const auto start = CFrameAnswerGate::Clock::time_point() + 1h;
    CFrameAnswerGate gate;
    EXPECT_TRUE(gate.MayAsk(start));
    gate.Failed(start);
    EXPECT_FALSE(gate.MayAsk(start + 1s));
    EXPECT_FALSE(gate.MayAsk(start + CFrameAnswerGate::ASK_AGAIN_AFTER - 1ms));
    EXPECT_TRUE(gate.MayAsk(start + CFrameAnswerGate::ASK_AGAIN_AFTER));
    gate.Failed(start + 10s);
    gate.Answered();
    EXPECT_TRUE(gate.MayAsk(start + 10s));
}

// A manager's properties on the root window, set for a case and taken away
// after it.
class CRootProperties
{
public:
    CRootProperties() : m_display(XOpenDisplay(nullptr)) {}
    ~CRootProperties()
    {
        if (!m_display)
            return;
        XDeleteProperty(m_display, Root(), Intern("_NET_SUPPORTED"));
        XDeleteProperty(m_display, Root(), Intern("_NET_SUPPORTING_WM_CHECK"));
        XCloseDisplay(m_display);
    }
    CRootProperties(const CRootProperties&) = delete;
    CRootProperties& operator=(const CRootProperties&) = delete;

    bool IsOpen() const { return m_display != nullptr; }

    // _NET_SUPPORTED with the frame request, and the check naming `check`.
    void AnnounceManager(Window check)
    {
        Atom supported[] = {Intern("_NET_REQUEST_FRAME_EXTENTS"), Intern("_NET_FRAME_EXTENTS")};
        XChangeProperty(m_display, Root(), Intern("_NET_SUPPORTED"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(supported), 2);
        SetCheck(Root(), check);
        XSync(m_display, False);
    }

    // A window id that names no window: one made and destroyed.
    Window GoneWindow()
    {
        const Window window = XCreateSimpleWindow(m_display, Root(), 0, 0, 1, 1, 0, 0, 0);
        XDestroyWindow(m_display, window);
        XSync(m_display, False);
        return window;
    }

    void SetCheck(Window on, Window named)
    {
        XChangeProperty(m_display, on, Intern("_NET_SUPPORTING_WM_CHECK"), XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&named), 1);
    }

private:
    Window Root() const { return DefaultRootWindow(m_display); }
    Atom Intern(const char* name) const { return XInternAtom(m_display, name, False); }

    Display* m_display;
};

// A window manager that only answers frame requests, on a thread and a
// connection of its own: it names its check window on the root and, from
// the request `firstAnswered` on, sets the frame asked for.
class CFrameOnlyManager
{
public:
    static constexpr long LEFT = 3, RIGHT = 5, TOP = 27, BOTTOM = 4;

    explicit CFrameOnlyManager(int firstAnswered) : m_firstAnswered(firstAnswered)
    {
        m_display = XOpenDisplay(nullptr);
        if (!m_display)
            return;
        const Window root = DefaultRootWindow(m_display);
        m_check = XCreateSimpleWindow(m_display, root, -10, -10, 1, 1, 0, 0, 0);
        // There before the other connection names it.
        XSync(m_display, False);
        m_root.SetCheck(m_check, m_check);
        m_root.AnnounceManager(m_check);
        XSelectInput(m_display, root, SubstructureNotifyMask);
        XSync(m_display, False);
        m_thread = std::thread([this] { Serve(); });
    }
    ~CFrameOnlyManager()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_display)
        {
            XDestroyWindow(m_display, m_check);
            XCloseDisplay(m_display);
        }
    }
    CFrameOnlyManager(const CFrameOnlyManager&) = delete;
    CFrameOnlyManager& operator=(const CFrameOnlyManager&) = delete;

    bool IsRunning() const { return m_thread.joinable(); }
    int Requests() const { return m_requests; }

private:
    void Serve()
    {
        const Atom request = XInternAtom(m_display, "_NET_REQUEST_FRAME_EXTENTS", False);
        const Atom extents = XInternAtom(m_display, "_NET_FRAME_EXTENTS", False);
        while (!m_stop)
        {
            while (XPending(m_display) > 0)
            {
                XEvent event;
                XNextEvent(m_display, &event);
                if (event.type != ClientMessage || event.xclient.message_type != request)
                    continue;
                if (++m_requests < m_firstAnswered)
                    continue;
                long frame[4] = {LEFT, RIGHT, TOP, BOTTOM};
                XChangeProperty(m_display, event.xclient.window, extents, XA_CARDINAL, 32, PropModeReplace,
                                reinterpret_cast<unsigned char*>(frame), 4);
                XFlush(m_display);
            }
            pollfd connection{ConnectionNumber(m_display), POLLIN, 0};
            poll(&connection, 1, 10);
        }
    }

    int m_firstAnswered;
    CRootProperties m_root;
    Display* m_display = nullptr;
    Window m_check = 0;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
};

class DialogFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Past any pause an earlier case left.
        g_frameClockNow += 1h;
        SetDialogFrameClock(&FrameClockNow);
        m_owner = new wxFrame(nullptr, wxID_ANY, wxS("Owner"), wxPoint(0, 0), wxSize(400, 300));
        m_owner->Show();
        HvTest::SettleDisplay();
    }
    void TearDown() override
    {
        SetDialogFrameClock(nullptr);
        m_owner->Destroy();
        HvTest::DispatchPendingEvents();
    }

    // A dialog of the given style (one style per case: each is a kind of
    // frame of its own, not known from an earlier case), not shown.
    wxDialog* NewDialog(long style)
    {
        return new wxDialog(m_owner, wxID_ANY, wxS("Frame"), wxDefaultPosition, wxSize(300, 200), style);
    }

    // How long TakeFrameBeforeShow took, and the frame the dialog then has.
    static std::chrono::milliseconds TakeFrame(wxDialog& dialog, wxSize& frame)
    {
        const auto begun = std::chrono::steady_clock::now();
        TakeFrameBeforeShow(dialog);
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begun);
        frame = dialog.GetSize() - dialog.GetClientSize();
        return took;
    }

    wxFrame* m_owner = nullptr;
};

// The plain way: no manager, or a manager gone that left its properties on
// the root (its check naming a window that is no more). Nobody is waited
// for, and the dialog keeps the toolkit's own count.
TEST_F(DialogFrameTest, WithoutALiveManagerTheFirstDialogOpensWithoutWaiting)
{
    struct SCase
    {
        const char* name;
        bool leftProperties;
        long style;
    };
    for (const SCase& test :
         {SCase{"no manager", false, wxCAPTION},
          SCase{"a manager gone, its properties left", true, wxCAPTION | wxRESIZE_BORDER}})
    {
        SCOPED_TRACE(test.name);
        g_frameClockNow += 1h;
        CRootProperties root;
        ASSERT_TRUE(root.IsOpen());
        if (test.leftProperties)
            root.AnnounceManager(root.GoneWindow());
        wxDialog* dialog = NewDialog(test.style);
        const wxSize before = dialog->GetSize() - dialog->GetClientSize();
        wxSize frame;
        EXPECT_LT(TakeFrame(*dialog, frame).count(), 200);
        EXPECT_EQ(before, frame);
        dialog->Destroy();
    }
}

// A manager that answers: the dialog gets its frame before it is shown.
// One that let the first request go unanswered is asked again after the
// pause, and its answer is used.
TEST_F(DialogFrameTest, AManagerThatAnswersLateIsAskedAgainAfterThePause)
{
    CFrameOnlyManager manager(2);
    ASSERT_TRUE(manager.IsRunning());
    const wxSize managersFrame(CFrameOnlyManager::LEFT + CFrameOnlyManager::RIGHT,
                               CFrameOnlyManager::TOP + CFrameOnlyManager::BOTTOM);

    wxDialog* first = NewDialog(wxCAPTION | wxCLOSE_BOX | wxMAXIMIZE_BOX);
    wxSize frame;
    TakeFrame(*first, frame);
    EXPECT_EQ(1, manager.Requests());
    EXPECT_NE(managersFrame, frame);
    first->Destroy();

    // Within the pause nobody is asked.
    wxDialog* second = NewDialog(wxCAPTION | wxCLOSE_BOX | wxMAXIMIZE_BOX);
    EXPECT_LT(TakeFrame(*second, frame).count(), 200);
    EXPECT_EQ(1, manager.Requests());
    second->Destroy();

    g_frameClockNow += CFrameAnswerGate::ASK_AGAIN_AFTER;
    wxDialog* third = NewDialog(wxCAPTION | wxCLOSE_BOX | wxMAXIMIZE_BOX);
    TakeFrame(*third, frame);
    EXPECT_EQ(2, manager.Requests());
    EXPECT_EQ(managersFrame, frame);
    third->Destroy();
}
} // namespace
