// Return in the toolkit's open chooser, typed as a user types it: the name
// of a file that is there ends the chooser at once, without the toolkit's
// own way (the Open button shown pressed for a quarter of a second, the
// file looked up, the button pressed again: half a second with the chooser
// on screen after the user is done). The name of a folder takes the
// toolkit's way: the chooser stays and shows that folder. A file opened with
// Return reaches the desktop's recent files, as one opened with the Open
// button does.
#include "DialogRuleCheck.h"
#include "FileChooser.h"
#include "GuiEvents.h"
#include "TempFolder.h"
#include "X11Windows.h"

#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include <gtk/gtk.h>

namespace
{
// Counts the "response" signals of the toolkit's dialogs: the toolkit ends
// a chooser by one, after its checks.
class CDialogResponses
{
public:
    CDialogResponses()
    {
        // The signal exists once the class does.
        m_class = g_type_class_ref(GTK_TYPE_DIALOG);
        m_signal = g_signal_lookup("response", GTK_TYPE_DIALOG);
        if (m_signal)
            m_hook = g_signal_add_emission_hook(m_signal, 0, &OnResponse, this, nullptr);
    }
    ~CDialogResponses()
    {
        if (m_hook)
            g_signal_remove_emission_hook(m_signal, m_hook);
        g_type_class_unref(m_class);
    }
    CDialogResponses(const CDialogResponses&) = delete;
    CDialogResponses& operator=(const CDialogResponses&) = delete;

    bool IsWatching() const { return m_hook != 0; }
    int Count() const { return m_count; }

private:
    static gboolean OnResponse(GSignalInvocationHint*, guint, const GValue*, gpointer data)
    {
        ++static_cast<CDialogResponses*>(data)->m_count;
        return TRUE;
    }

    gpointer m_class = nullptr;
    guint m_signal = 0;
    gulong m_hook = 0;
    int m_count = 0;
};

// Works the chooser while its modal run lasts, one step per tick: gives it
// the keyboard, types the path, presses Return once the chooser names what
// was typed, then waits for the chooser to end or (for a folder) to show
// that folder, and presses Escape. A chooser still there long after is
// ended with Escape too, so that a failing case does not hang.
class CChooserTyping : public wxTimer
{
public:
    CChooserTyping(std::string title, wxString typed, wxString shownFolder)
        : m_title(std::move(title)), m_typed(std::move(typed)), m_shownFolder(std::move(shownFolder))
    {
        Start(10);
    }

    bool ReturnPressed() const { return m_step > TYPED; }
    bool FolderShown() const { return m_folderShown; }

private:
    enum EStep
    {
        WAITING,
        TYPED,
        RETURNED,
        ESCAPED
    };

    // The chooser while its modal run lasts.
    class CModalChooser : public wxModalDialogHook
    {
    public:
        CModalChooser() { Register(); }
        ~CModalChooser() override { Unregister(); }
        wxFileDialog* Chooser() const { return m_chooser; }

    protected:
        int Enter(wxDialog* dialog) override
        {
            m_chooser = dynamic_cast<wxFileDialog*>(dialog);
            return wxID_NONE;
        }
        void Exit(wxDialog*) override { m_chooser = nullptr; }

    private:
        wxFileDialog* m_chooser = nullptr;
    };

    wxFileDialog* OpenChooser() const { return m_modal.Chooser(); }

    // The folder the chooser shows (the toolkit's; the dialog's own answer
    // is the folder it opened on).
    static wxString ShownFolder(wxFileDialog& chooser)
    {
        GtkWidget* widget = chooser.GetHandle();
        gchar* folder = widget && GTK_IS_FILE_CHOOSER(widget)
                            ? gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(widget))
                            : nullptr;
        const wxString shown = folder ? wxString::FromUTF8(folder) : wxString();
        g_free(folder);
        return shown;
    }

    void Notify() override
    {
        wxFileDialog* chooser = OpenChooser();
        if (!chooser)
            return;
        wxUIActionSimulator keys;
        if (std::chrono::steady_clock::now() - m_begun > std::chrono::seconds(20) && m_step != ESCAPED)
        {
            m_step = ESCAPED;
            keys.Char(WXK_ESCAPE);
            return;
        }
        switch (m_step)
        {
        case WAITING:
            if (const unsigned long window = m_display.FindWindow(getpid(), m_title))
            {
                m_display.Focus(window);
                keys.Text(m_typed.utf8_str());
                m_step = TYPED;
            }
            break;
        case TYPED:
            // The chooser has taken the text into its name entry.
            if (wxFileName(chooser->GetPath()).SameAs(wxFileName(m_typed)))
            {
                keys.Char(WXK_RETURN);
                m_step = RETURNED;
            }
            break;
        case RETURNED:
            if (!m_shownFolder.empty() &&
                wxFileName::DirName(ShownFolder(*chooser)).SameAs(wxFileName::DirName(m_shownFolder)))
            {
                m_folderShown = true;
                keys.Char(WXK_ESCAPE);
                m_step = ESCAPED;
            }
            break;
        case ESCAPED:
            break;
        }
    }

    CModalChooser m_modal;
    std::string m_title;
    wxString m_typed;
    wxString m_shownFolder;
    HvTest::CX11Windows m_display;
    EStep m_step = WAITING;
    bool m_folderShown = false;
    std::chrono::steady_clock::time_point m_begun = std::chrono::steady_clock::now();
};

class FileChooserReturnKeyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.IsValid());
        m_folder.Write("set-up.tsk", "<Version>0.61</Version>\n");
        ASSERT_TRUE(wxFileName::Mkdir(m_folder.FileName("older")));
        m_owner = new wxFrame(nullptr, wxID_ANY, wxS("Owner"), wxPoint(0, 0), wxSize(600, 400));
        m_owner->Show();
        HvTest::SettleDisplay();
    }
    void TearDown() override
    {
        m_owner->Destroy();
        HvTest::DispatchPendingEvents();
    }

    wxString ChooseWithKeys(const wxString& typed, const wxString& shownFolder)
    {
        SFileChooserRequest request;
        request.Title = wxS("Open Task");
        request.Folder = wxString::FromUTF8(m_folder.Path());
        request.Wildcard = TASK_FILE_WILDCARD;
        request.Style = wxFD_OPEN | wxFD_FILE_MUST_EXIST;
        CChooserTyping keys("Open Task", typed, shownFolder);
        const wxString chosen = ChooseFile(request, m_owner);
        keys.Stop();
        m_returnPressed = keys.ReturnPressed();
        m_folderShown = keys.FolderShown();
        return chosen;
    }

    HvTest::CToolkitFileChooserAllowed m_chooserAllowed;
    HvTest::CTempFolder m_folder;
    wxFrame* m_owner = nullptr;
    bool m_returnPressed = false;
    bool m_folderShown = false;
};

// The desktop's recent files of this process: kept in a folder of the test
// where GLib has not yet settled on the user's data folder (it does so once,
// and the toolkit's start may have), else in the user's; the item a case
// adds is taken out again in either.
class CRecentFiles
{
public:
    explicit CRecentFiles(const std::string& dataFolder) { setenv("XDG_DATA_HOME", dataFolder.c_str(), 1); }
    ~CRecentFiles()
    {
        if (!m_uri.empty())
            gtk_recent_manager_remove_item(gtk_recent_manager_get_default(), m_uri.c_str(), nullptr);
    }
    CRecentFiles(const CRecentFiles&) = delete;
    CRecentFiles& operator=(const CRecentFiles&) = delete;

    bool Lists(const wxString& path)
    {
        gchar* uri = g_filename_to_uri(path.fn_str(), nullptr, nullptr);
        if (!uri)
            return false;
        m_uri = uri;
        g_free(uri);
        GtkRecentInfo* info =
            gtk_recent_manager_lookup_item(gtk_recent_manager_get_default(), m_uri.c_str(), nullptr);
        if (info)
            gtk_recent_info_unref(info);
        return info != nullptr;
    }

private:
    std::string m_uri;
};

TEST_F(FileChooserReturnKeyTest, ReturnOnAFileThatIsThereEndsTheChooserAtOnce)
{
    CRecentFiles recent(m_folder.FileName("data").ToStdString());
    CDialogResponses responses;
    ASSERT_TRUE(responses.IsWatching());
    const wxString file = m_folder.FileName("set-up.tsk");

    const wxString chosen = ChooseWithKeys(file, wxString());

    EXPECT_TRUE(m_returnPressed);
    EXPECT_EQ(file, chosen);
    // Ended by the Return itself, not by the toolkit's answer after its
    // button's show and its look-up.
    EXPECT_EQ(0, responses.Count());
    // In the chooser's "Recent" place, as after the Open button.
    EXPECT_TRUE(recent.Lists(file));
}

TEST_F(FileChooserReturnKeyTest, ReturnOnAFolderShowsTheFolderAndTheChooserStays)
{
    const wxString folder = m_folder.FileName("older");

    const wxString chosen = ChooseWithKeys(folder + wxS("/"), folder);

    EXPECT_TRUE(m_returnPressed);
    EXPECT_TRUE(m_folderShown);
    // Left with Escape after the folder was shown.
    EXPECT_TRUE(chosen.empty()) << chosen;
}
} // namespace
