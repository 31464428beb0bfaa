#include "ChannelList.h"
#include "ChannelNames.h"
#include "FatalError.h"
#include "MessageBoxes.h"
#include "MessageCatalogue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// A channel list whose nodes carry the given names; nodes named with a
// leading "-" are in the list but not connected.
class CNamedChannels
{
public:
    explicit CNamedChannels(const std::vector<wxString>& names)
    {
        int serial = 1;
        for (const wxString& name : names)
        {
            CSensorIdentification identification;
            CSensorIdentification::CopyText(identification.SensorType, "KYL-18P");
            CSensorIdentification::CopyText(identification.SerialNumber, std::to_string(serial++).c_str());
            CChannelNode* node = m_list.AddOrMarkPresent(identification);
            const bool connected = !name.StartsWith(wxS("-"));
            node->SetConnected(connected);
            node->SetName(connected ? name : name.Mid(1));
            m_nodes.push_back(node);
        }
    }
    CChannelNode* First() const { return m_list.GetFirstConnectedNode(); }
    CChannelNode* Node(size_t index) const { return m_nodes[index]; }

private:
    CChannelList m_list;
    std::vector<CChannelNode*> m_nodes;
};

std::vector<wxString> AllTableNames()
{
    std::vector<wxString> names;
    for (int index = 0; index < CHANNEL_NAME_COUNT; ++index)
        names.push_back(GetChannelNameTableEntry(index));
    return names;
}

class CWritingMessageBox : public IMessageBoxPresenter
{
public:
    int Present(const wxString& text, const wxString& caption, long, wxWindow*) override
    {
        std::fprintf(stderr, "box <%s> <%s>\n", caption.utf8_str().data(), text.utf8_str().data());
        std::fflush(stderr);
        return wxOK;
    }
};
} // namespace

TEST(ChannelNamesTest, TableRunsFromAThroughZ8ToV9)
{
    const struct
    {
        int index;
        const char* name;
    } rows[] = {{0, "A"}, {25, "Z"}, {26, "A1"}, {51, "Z1"}, {233, "Z8"}, {234, "A9"}, {255, "V9"}};
    for (const auto& row : rows)
        EXPECT_EQ(GetChannelNameTableEntry(row.index), wxString::FromUTF8(row.name)) << row.index;
}

TEST(ChannelNamesTest, FreeNameIsTheFirstTableNameNoConnectedChannelCarriesIgnoringCase)
{
    const struct
    {
        std::vector<wxString> channels;
        const char* expected;
    } rows[] = {
        {{}, "A"},
        {{wxS("A"), wxS("b"), wxS("C")}, "D"},
        {{wxS("B"), wxS("A")}, "C"},
        // A channel that is not connected does not hold its name.
        {{wxS("A"), wxS("-B")}, "B"},
        {{wxS("Z"), wxS("A")}, "B"},
    };
    for (const auto& row : rows)
    {
        CNamedChannels channels(row.channels);
        EXPECT_EQ(FindFreeChannelName(channels.First()), wxString::FromUTF8(row.expected)) << row.expected;
    }
}

TEST(ChannelNamesTest, FreeNameIsNoneOfTheReservedNames)
{
    // A task file gives "b" and "C" to sensors that are not connected.
    CNamedChannels channels({wxS("A"), wxS("-B")});
    wxArrayString reserved;
    reserved.Add(wxS("b"));
    reserved.Add(wxS("C"));
    EXPECT_EQ(FindFreeChannelName(channels.First(), reserved), wxString(wxS("D")));
}

TEST(ChannelNamesTest, UniqueNameKeepsANameOnlyItsNodeCarriesFirst)
{
    CNamedChannels channels({wxS("a"), wxS("A"), wxS("B"), wxS("B"), wxS("")});
    // Exact comparison: "A" is its own although "a" comes first.
    EXPECT_EQ(MakeChannelNameUniqueAmong(channels.First(), channels.Node(1), wxS("A")), wxString(wxS("A")));
    // The later of two nodes named "B" gets a free name; the earlier keeps it.
    EXPECT_EQ(MakeChannelNameUniqueAmong(channels.First(), channels.Node(3), wxS("B")), wxString(wxS("C")));
    EXPECT_EQ(MakeChannelNameUniqueAmong(channels.First(), channels.Node(2), wxS("B")), wxString(wxS("B")));
    // An empty name, and a name nobody carries.
    EXPECT_EQ(MakeChannelNameUniqueAmong(channels.First(), channels.Node(4), wxS("")), wxString(wxS("C")));
    EXPECT_EQ(MakeChannelNameUniqueAmong(channels.First(), channels.Node(4), wxS("Probe")),
              wxString(wxS("Probe")));
}

TEST(ChannelNamesDeathTest, AllNamesTakenEndsTheProgramWithFatalError12008)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            CWritingMessageBox box;
            LoadMessagesFile(GetMessagesFilePath());
            SetMessageBoxPresenter(&box);
            CNamedChannels channels(AllTableNames());
            FindFreeChannelName(channels.First());
        },
        testing::ExitedWithCode(FATAL_ERROR_EXIT_CODE), "fatal error 12008");
}
