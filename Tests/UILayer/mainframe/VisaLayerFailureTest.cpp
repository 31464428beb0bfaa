// A VISA library whose resource manager cannot be opened: the layer tells the
// main window through its sensor events (the layer is made on the device
// merge's thread at the first scan), and the main window shows it in one
// "Error" box on the GUI thread.
#include "../MainFrameFixture.h"
#include "FakeVisaControl.h"
#include "VisaLibrary.h"

namespace
{
class VisaLayerFailureTest : public HvTest::CMainFrameTest
{
protected:
    bool BuildsFrameAtSetUp() const override { return false; }
};

TEST_F(VisaLayerFailureTest, AResourceManagerThatCannotOpenIsShownInOneErrorBox)
{
    HvTest::CFakeVisa fake;
    fake.SetDefaultRM(static_cast<VisaStatus>(0xBFFF003Eu), 0);
    BuildFrame();

    ASSERT_TRUE(HvTest::WaitUntil([&] { return !m_boxes.Boxes().empty(); }));
    ASSERT_TRUE(HvTest::WaitUntil([] { return VisaLibrary::GetExistingInstance() != nullptr; }));
    EXPECT_FALSE(VisaLibrary::GetExistingInstance()->IsInitialized());
    HvTest::DispatchPendingEvents();
    const std::vector<HvTest::SRecordedBox> boxes = m_boxes.Boxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(wxString(wxS("Cannot initialize VISA Resource Manager")), boxes[0].text);
    EXPECT_EQ(wxString(wxS("Error")), boxes[0].caption);
    EXPECT_EQ(wxOK, boxes[0].style & (wxOK | wxYES_NO | wxCANCEL));
    EXPECT_TRUE(boxes[0].onGuiThread);

    // The frame goes while the fake is loaded: the layer it uses goes first.
    m_frame->Close(true);
    ASSERT_TRUE(HvTest::WaitUntil([] { return CUIMainFrame::GetMainFrame() == nullptr; }));
}
} // namespace
