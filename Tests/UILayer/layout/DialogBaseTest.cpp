// Every dialog class of the program derives from CProgramDialog, which
// centres it over its owner, fits it to the screen and gives its buttons
// their roles: the program's sources are read, and a class that derives
// from a toolkit dialog (wxDialog, or another wx...Dialog) itself, rather
// than from the base, fails the test, as does a dialog the program builds
// straight from wxDialog.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Dialog classes that stay outside the base, with the reason.
const std::map<std::string, std::string> DELIBERATE_EXCEPTIONS = {
    {"CProgramDialog", "the base itself"},
    {"CPopupMessage", "a timed message without buttons in the message layer, which cannot include the user "
                      "interface; it places itself beside the control it tells about"},
    {"CProgramBox", "the program's one message box, in the message layer, which cannot include the user "
                    "interface: the toolkit's generic box, which shows every caption as its title"},
};

// The text without comments and string or character literals (their
// insides become blanks), so that neither counts as code.
std::string CodeOnly(const std::string& text)
{
    std::string code = text;
    for (size_t at = 0; at < code.size(); ++at)
    {
        const char next = at + 1 < code.size() ? code[at + 1] : '\0';
        if (code[at] == '/' && next == '/')
        {
            while (at < code.size() && code[at] != '\n')
                code[at++] = ' ';
        }
        else if (code[at] == '/' && next == '*')
        {
            const size_t end = code.find("*/", at + 2);
            const size_t stop = end == std::string::npos ? code.size() : end + 2;
            for (; at < stop; ++at)
                if (code[at] != '\n')
                    code[at] = ' ';
            --at;
        }
        else if (code[at] == '"' || code[at] == '\'')
        {
            const char quote = code[at];
            for (++at; at < code.size() && code[at] != quote; ++at)
            {
                if (code[at] == '\\' && at + 1 < code.size())
                    code[at++] = ' ';
                code[at] = ' ';
            }
        }
    }
    return code;
}

bool IsWordCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The words of a base list: "public wxDialog, public IFoo" gives public,
// wxDialog, public, IFoo.
std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    for (const char c : text + " ")
    {
        if (IsWordCharacter(c))
            word += c;
        else if (!word.empty())
        {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

bool IsToolkitDialog(const std::string& word)
{
    return word.size() >= 8 && word.compare(0, 2, "wx") == 0 &&
           word.compare(word.size() - 6, 6, "Dialog") == 0;
}

// The classes of the source that derive from a toolkit dialog themselves,
// and "new wxDialog" where the program builds a bare one.
std::vector<std::string> FindDialogsOutsideTheBase(const std::string& source)
{
    const std::string code = CodeOnly(source);
    std::vector<std::string> found;
    for (size_t at = code.find("class"); at != std::string::npos; at = code.find("class", at + 5))
    {
        if ((at > 0 && IsWordCharacter(code[at - 1])) || at + 5 >= code.size() ||
            IsWordCharacter(code[at + 5]))
            continue;
        const size_t end = code.find_first_of("{;", at);
        if (end == std::string::npos)
            break;
        const std::string declaration = code.substr(at + 5, end - at - 5);
        const size_t colon = declaration.find(':');
        if (colon == std::string::npos)
            continue;
        const std::vector<std::string> name = Words(declaration.substr(0, colon));
        if (name.empty())
            continue;
        for (const std::string& base : Words(declaration.substr(colon + 1)))
            if (IsToolkitDialog(base) && !DELIBERATE_EXCEPTIONS.count(name.front()))
                found.push_back(name.front() + " : " + base);
    }
    const std::string bare = "wxDialog";
    for (size_t at = code.find(bare); at != std::string::npos; at = code.find(bare, at + bare.size()))
    {
        size_t before = at;
        while (before > 0 && std::isspace(static_cast<unsigned char>(code[before - 1])))
            --before;
        const bool afterNew = before >= 3 && code.compare(before - 3, 3, "new") == 0 &&
                              (before == 3 || !IsWordCharacter(code[before - 4]));
        const size_t end = at + bare.size();
        if (afterNew && (end == code.size() || !IsWordCharacter(code[end])))
            found.push_back("new wxDialog");
    }
    return found;
}

TEST(DialogBaseTest, TheSourceCheckFindsADialogThatDerivesFromTheToolkit)
{
    struct SCase
    {
        const char* source;
        std::vector<std::string> found;
    };
    const SCase cases[] = {
        {"class CMyDlg : public wxDialog\n{\n};", {"CMyDlg : wxDialog"}},
        {"class CMyDlg final\n    : public ISomething,\n      public wxPropertySheetDialog {};",
         {"CMyDlg : wxPropertySheetDialog"}},
        {"class CMyDlg : public CProgramDialog {};", {}},
        {"class CMyDlg : public CUISettingsDialog, public wxDialogLayoutAdapter {};", {}},
        {"// class CMyDlg : public wxDialog {};\nclass wxDialog;\nconst char* t = \"class X : wxDialog {\";",
         {}},
        {"void Open(wxWindow* parent) { auto* dialog = new wxDialog(parent, wxID_ANY, title); }",
         {"new wxDialog"}},
        {"class CPopupMessage : public wxDialog {};", {}},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(FindDialogsOutsideTheBase(c.source), c.found) << c.source;
}

TEST(DialogBaseTest, EveryDialogClassOfTheProgramDerivesFromTheBase)
{
    namespace fs = std::filesystem;
    const fs::path root(HVMEVA_SOURCE_DIR);
    size_t files = 0;
    for (const char* layer : {"App", "Utilities", "MessageHandling", "Common", "SensorLayer", "UILayer"})
    {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / layer))
        {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp"))
                continue;
            std::ifstream file(entry.path(), std::ios::binary);
            std::ostringstream source;
            source << file.rdbuf();
            ++files;
            for (const std::string& dialog : FindDialogsOutsideTheBase(source.str()))
                ADD_FAILURE() << fs::relative(entry.path(), root).string() << ": " << dialog
                              << " (derive from CProgramDialog, ProgramDialog.h)";
        }
    }
    // The folders were found.
    EXPECT_GT(files, 100u);
}
} // namespace
