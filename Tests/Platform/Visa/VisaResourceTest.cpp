// Resource search and resource names of our VISA library, over a configured
// resource list; no instrument is needed.
#include "VisaTestHelpers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>
#include <vector>

using VisaTest::CResourceList;
using VisaTest::CSession;

namespace
{
// Six entries split by semicolons. An entry with an equals sign maps the USB name on its left to
// the network resource on its right, and the blanks around the sign are optional. The counts
// expected below follow from this list, so a new entry here changes them.
const char* kResources = "TCPIP0::127.0.0.2::hislip0::INSTR;"
                         "TCPIP0::127.0.0.3::hislip0,4881::INSTR;"
                         "USB0::0x0B7E::0x0105::100123::INSTR = TCPIP0::127.0.0.4::hislip0::INSTR;"
                         "USB0::0x0B7E::0x0106::200456::INSTR=TCPIP::127.0.0.5::HISLIP0::INSTR;"
                         "not a resource;"
                         "USB0::0x0B7E::0x0107::300789::INSTR = TCPIP0::127.0.0.6::inst0::INSTR";

// Gathers all matches of an expression: viFindRsrc gives the first name and the total, viFindNext
// each further name. Any status but VI_SUCCESS goes back to the caller with an empty vector,
// before the find list is used.
std::vector<std::string> FindAll(ViSession manager, const char* expression, ViStatus& status)
{
    std::vector<std::string> found;
    ViFindList list = 0;
    ViUInt32 count = 0;
    char name[VI_FIND_BUFLEN] = {};
    status = viFindRsrc(manager, expression, &list, &count, name);
    if (status != VI_SUCCESS)
        return found;
    found.push_back(name);
    while (viFindNext(list, name) == VI_SUCCESS)
        found.push_back(name);
    // The total includes the name viFindRsrc itself returned: for four matches, one comes from
    // there and three from the loop.
    EXPECT_EQ(count, found.size());
    EXPECT_EQ(VI_ERROR_RSRC_NFOUND, viFindNext(list, name)); // stays at its end
    viClose(list);
    return found;
}
} // namespace

TEST(VisaResourceTest, FindExpressionsSelectConfiguredResources)
{
    CResourceList resources(kResources);
    CSession session;
    struct Case
    {
        const char* expression;
        ViStatus status;
        std::size_t count;
    };
    // In these patterns ? stands for any one character and * repeats what precedes it, so ?*
    // matches any text. An expression must cover the whole name, which is why a bare TCPIP finds
    // nothing. The alternation gives 2 network names + 1 USB name = 3. A leading * has nothing to
    // repeat and is an invalid expression, not an empty result.
    const Case cases[] = {
        {"?*", VI_SUCCESS, 4}, // entries that do not parse or do not lead to HiSLIP are left out
        {"USB?*", VI_SUCCESS, 2},
        {"usb?*", VI_SUCCESS, 2},
        {"TCPIP?*", VI_SUCCESS, 2},
        {"TCPIP0::127.0.0.[23]::hislip0?*", VI_SUCCESS, 2},
        {"TCPIP0::127.0.0.[^2]?*", VI_SUCCESS, 1},
        {"USB0::0x0B7E::0x010[5-6]::?*", VI_SUCCESS, 2},
        {"USB?::?*::100123::INSTR", VI_SUCCESS, 1},
        {"TCPIP?*|USB0::0x0B7E::0x0105?*", VI_SUCCESS, 3},
        {"TCPIP0::127.0.0.2::hislip0::INSTR", VI_SUCCESS, 1},
        {"TCPIP", VI_ERROR_RSRC_NFOUND, 0},
        {"GPIB?*", VI_ERROR_RSRC_NFOUND, 0},
        {"*USB", VI_ERROR_INV_EXPR, 0},
        {"USB[0-9", VI_ERROR_INV_EXPR, 0},
        {"USB??**", VI_ERROR_INV_EXPR, 0},
        {"(USB)?*", VI_ERROR_INV_EXPR, 0},
    };
    for (const Case& c : cases)
    {
        ViStatus status = VI_SUCCESS;
        const std::vector<std::string> found = FindAll(session.Manager(), c.expression, status);
        EXPECT_EQ(c.status, status) << c.expression;
        EXPECT_EQ(c.count, found.size()) << c.expression;
    }
    // Mapped entries are reported by their USB name, in list order; the network resource behind
    // them does not appear.
    ViStatus status = VI_SUCCESS;
    EXPECT_EQ(std::vector<std::string>(
                  {"USB0::0x0B7E::0x0105::100123::INSTR", "USB0::0x0B7E::0x0106::200456::INSTR"}),
              FindAll(session.Manager(), "USB?*", status));
}

TEST(VisaResourceTest, ConfigurationFileAddsToTheListAndComments)
{
    // A writable array, because mkstemp replaces the X characters in place.
    char path[] = "/tmp/hvvisa-config-XXXXXX";
    const int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    ::close(fd);
    {
        // The inner scope closes the stream, so the text is on disk before the library looks for
        // it.
        std::ofstream file(path);
        file << "# sensors on the bench\n\nTCPIP0::127.0.0.7::hislip0::INSTR\n"
                "USB0::0x0B7E::0x0105::777::INSTR = TCPIP0::127.0.0.8::hislip0::INSTR\n";
    }
    // Must come before the setenv below, since its constructor sets HVVISA_CONFIG to an empty
    // string. Its destructor unsets the variable again.
    CResourceList resources("TCPIP0::127.0.0.2::hislip0::INSTR");
    ::setenv("HVVISA_CONFIG", path, 1);
    CSession session;
    ViStatus status = VI_SUCCESS;
    // One resource from the list plus two from the file; the comment line and the blank line add
    // none.
    EXPECT_EQ(3u, FindAll(session.Manager(), "?*", status).size());
    EXPECT_EQ(VI_SUCCESS, status);
    std::remove(path);
}

TEST(VisaResourceTest, OpenRefusesBadNamesAndUnmappedUsbResources)
{
    CResourceList resources(kResources);
    CSession session;
    struct Case
    {
        const char* resource;
        ViStatus status;
    };
    // A name that breaks the syntax or a range gives VI_ERROR_INV_RSRC_NAME: an empty host, port
    // 99999 above 65535, a USB name without serial number, an identifier of more than 16 bits. A
    // well-formed name with nothing usable behind it gives VI_ERROR_RSRC_NFOUND.
    const Case cases[] = {
        {"", VI_ERROR_INV_RSRC_NAME},
        {"GPIB0::12::INSTR", VI_ERROR_INV_RSRC_NAME},
        {"TCPIP0::::hislip0::INSTR", VI_ERROR_INV_RSRC_NAME},
        {"TCPIP0::127.0.0.2::hislip0,99999::INSTR", VI_ERROR_INV_RSRC_NAME},
        {"USB0::0x0B7E::INSTR", VI_ERROR_INV_RSRC_NAME},
        {"USB0::0x1FFFF::0x0105::1::INSTR", VI_ERROR_INV_RSRC_NAME},
        {"USB0::0x0B7E::0x0105::999999::INSTR", VI_ERROR_RSRC_NFOUND}, // not mapped
        {"TCPIP0::127.0.0.2::inst0::INSTR", VI_ERROR_RSRC_NFOUND},     // not HiSLIP
    };
    for (const Case& c : cases)
    {
        // Starts nonzero so that the check for 0 proves a failed viOpen overwrites the handle.
        ViSession instrument = 123;
        EXPECT_EQ(c.status, viOpen(session.Manager(), c.resource, 0, 200, &instrument)) << c.resource;
        EXPECT_EQ(0u, instrument) << c.resource;
    }
}

TEST(VisaResourceTest, ParseResourceAndObjectChecks)
{
    CSession session;
    ViUInt16 type = 0;
    ViUInt16 board = 0;
    // No resource list is set up in this test: parsing works on the name alone, and the board
    // number is the digit after TCPIP.
    EXPECT_EQ(VI_SUCCESS, viParseRsrc(session.Manager(), "TCPIP3::10.0.0.5::hislip0::INSTR", &type, &board));
    EXPECT_EQ(VI_INTF_TCPIP, type);
    EXPECT_EQ(3, board);
    char resourceClass[VI_FIND_BUFLEN] = {};
    char expanded[VI_FIND_BUFLEN] = {};
    char alias[VI_FIND_BUFLEN] = {};
    // Lower-case input is accepted, while the resource class comes back in capitals.
    EXPECT_EQ(VI_SUCCESS, viParseRsrcEx(session.Manager(), "usb0::0x0b7e::0x0105::1::INSTR", &type, &board,
                                        resourceClass, expanded, alias));
    EXPECT_EQ(VI_INTF_USB, type);
    EXPECT_STREQ("INSTR", resourceClass);
    EXPECT_EQ(VI_ERROR_INV_RSRC_NAME, viParseRsrc(session.Manager(), "ASRL1::INSTR", &type, &board));

    // Handles that are not open, or of the wrong kind, are refused.
    ViUInt32 value = 0;
    unsigned char byte = 0;
    EXPECT_EQ(VI_ERROR_INV_OBJECT, viRead(0xDEAD, &byte, 1, &value));
    EXPECT_EQ(VI_ERROR_INV_OBJECT, viWrite(0xDEAD, &byte, 1, &value));
    EXPECT_EQ(VI_ERROR_INV_OBJECT, viClear(0xDEAD));
    EXPECT_EQ(VI_ERROR_INV_OBJECT, viGetAttribute(0xDEAD, VI_ATTR_TMO_VALUE, &value));
    // The manager is an open object, so the refusal names the attribute and not the handle.
    // Reading from it, as below, is refused as the wrong kind of object.
    EXPECT_EQ(VI_ERROR_NSUP_ATTR, viGetAttribute(session.Manager(), VI_ATTR_TMO_VALUE, &value));
    EXPECT_EQ(VI_ERROR_INV_OBJECT, viRead(session.Manager(), &byte, 1, &value));
    ViSession instrument = 0;
    // The name is well formed, which leaves the handle as the reason for the error.
    EXPECT_EQ(VI_ERROR_INV_OBJECT, viOpen(0xDEAD, "TCPIP0::127.0.0.2::hislip0::INSTR", 0, 100, &instrument));
    // The handle has to be checked before the name buffer is touched, as the buffer is null here.
    EXPECT_EQ(VI_ERROR_INV_OBJECT, viFindNext(0xDEAD, nullptr));
}
