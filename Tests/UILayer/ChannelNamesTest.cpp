#include "ChannelNames.h"
#include "ChannelList.h"
#include "ChannelNameMatch.h"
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
// leading "-" are in the list, their sensors not present.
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
            node->SetConnected(true);
            node->SetPresent(connected);
            node->SetName(connected ? name : name.Mid(1));
            m_nodes.push_back(node);
        }
    }
    CChannelNode* First() const { return m_list.GetFirstConnectedNode(); }
    CChannelNode* Node(size_t index) const { return m_nodes[index]; }
    CChannelList& List() { return m_list; }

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
        // A channel that is not connected does not hold its name here: the
        // walk knows connected channels only, what else holds a name is
        // reserved by the caller (the list's own rule below).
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
    // "a" comes first: "A" is the same name and goes to a free one.
    EXPECT_EQ(MakeChannelNameUniqueAmong(channels.First(), channels.Node(1), wxS("A")), wxString(wxS("C")));
    EXPECT_EQ(MakeChannelNameUniqueAmong(channels.First(), channels.Node(0), wxS("A")), wxString(wxS("A")));
    // The later of two nodes named "B" gets a free name; the earlier keeps it.
    EXPECT_EQ(MakeChannelNameUniqueAmong(channels.First(), channels.Node(3), wxS("B")), wxString(wxS("C")));
    EXPECT_EQ(MakeChannelNameUniqueAmong(channels.First(), channels.Node(2), wxS("B")), wxString(wxS("B")));
    // An empty name, and a name nobody carries.
    EXPECT_EQ(MakeChannelNameUniqueAmong(channels.First(), channels.Node(4), wxS("")), wxString(wxS("C")));
    EXPECT_EQ(MakeChannelNameUniqueAmong(channels.First(), channels.Node(4), wxS("Probe")),
              wxString(wxS("Probe")));
}

TEST(ChannelNamesTest, InAListEverySensorItKeepsHoldsItsNameConnectedOrNot)
{
    // "-B" is an absent sensor of the open task (or one that left while it is
    // open), "b" a connected sensor that came under that name.
    CNamedChannels channels({wxS("A"), wxS("-B"), wxS("b"), wxS("")});
    const CChannelList& list = channels.List();
    EXPECT_EQ(FindFreeChannelNameOfList(&list), wxString(wxS("C")));
    wxArrayString reserved;
    reserved.Add(wxS("c"));
    EXPECT_EQ(FindFreeChannelNameOfList(&list, reserved), wxString(wxS("D")));

    const struct
    {
        size_t node;
        const char* name;
        const char* expected;
    } rows[] = {
        {0, "A", "A"},
        // A connected sensor never gets or keeps the name the absent one
        // holds, whatever its case.
        {2, "b", "C"},
        {3, "", "C"},
        {3, "B", "C"},
        {3, "Probe", "Probe"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(MakeChannelNameUniqueOfList(&list, channels.Node(row.node), wxString::FromUTF8(row.name)),
                  wxString::FromUTF8(row.expected))
            << row.node << " " << row.name;

    // Taken out of the list with its task, the sensor holds its name no more.
    CNamedChannels closed({wxS("A"), wxS("-B")});
    EXPECT_EQ(FindFreeChannelNameOfList(&closed.List()), wxString(wxS("C")));
    closed.List().TakeOutAbsentNodes({});
    EXPECT_EQ(FindFreeChannelNameOfList(&closed.List()), wxString(wxS("B")));
    EXPECT_EQ(FindFreeChannelNameOfList(nullptr), wxString(wxS("A")));
}

// One comparison for every rule that keeps names apart: without regard to
// case, between connected sensors as against the names absent ones hold.
TEST(ChannelNamesTest, NamesDifferingInCaseOnlyAreOneNameToEveryRule)
{
    const struct
    {
        const char* first;
        const char* second;
        bool same;
    } pairs[] = {{"a", "A", true},  {"A1", "a1", true}, {"B", "B", true}, {"A", "A1", false},
                 {"A", "B", false}, {"", "", true},     {"A", "", false}};
    for (const auto& pair : pairs)
        EXPECT_EQ(IsSameChannelName(wxString::FromUTF8(pair.first), wxString::FromUTF8(pair.second)),
                  pair.same)
            << pair.first << " / " << pair.second;

    // The list's names (a leading "-": the sensor is absent and holds its
    // name), the node that asks, the name it asks for and the name it gets.
    const struct
    {
        std::vector<wxString> channels;
        size_t node;
        const char* name;
        const char* expected;
    } rows[] = {
        // "a" and "A" never name two connected sensors: the later one yields.
        {{wxS("A"), wxS("B")}, 1, "a", "C"},
        {{wxS("a"), wxS("B")}, 1, "A", "C"},
        // Its own name in the other case stays with the node.
        {{wxS("a"), wxS("B")}, 0, "A", "A"},
        // "c" beside an absent "C", and "C" beside an absent "c".
        {{wxS("A"), wxS("-C"), wxS("")}, 2, "c", "B"},
        {{wxS("A"), wxS("-c"), wxS("")}, 2, "C", "B"},
    };
    for (const auto& row : rows)
    {
        CNamedChannels channels(row.channels);
        EXPECT_EQ(MakeChannelNameUniqueOfList(&channels.List(), channels.Node(row.node),
                                              wxString::FromUTF8(row.name)),
                  wxString::FromUTF8(row.expected))
            << row.node << " " << row.name;
    }

    // The free-name search passes over a name in either case, connected,
    // held or reserved.
    CNamedChannels channels({wxS("a"), wxS("-b")});
    wxArrayString reserved;
    reserved.Add(wxS("c"));
    EXPECT_EQ(FindFreeChannelNameOfList(&channels.List(), reserved), wxString(wxS("D")));
    // The absent sensor that holds a name, found in either case.
    EXPECT_EQ(FindSensorHoldingName(&channels.List(), wxS("B")), channels.Node(1));
    EXPECT_EQ(FindSensorHoldingName(&channels.List(), wxS("A")), nullptr);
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
