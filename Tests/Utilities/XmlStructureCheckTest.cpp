/*
 * Runs small XML texts through a structural check and pins which pass, which are refused and,
 * where it matters, whether depth or form is the cause. Two tests feed tables of literals to Check
 * for a plain yes or no. The last builds its texts in loops to step just past the depth and
 * attribute limits, and asks CheckPlainXml for the cause.
 */
#include "XmlStructureCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The size goes along with the pointer, so a zero byte inside the text does not end it. No literal
// in the two tables nests deeper than 2, so the default limit of 8 refuses none of them.
bool Check(const std::string& text, int maxDepth = 8)
{
    return IsPlainXmlWithinDepth(text.data(), text.size(), maxDepth);
}
} // namespace

TEST(XmlStructureCheckTest, PlainDocumentsPass)
{
    // The fourth entry has two top-level elements, which well-formed XML would not allow.
    const char* const accepted[] = {
        "<a/>",
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding='UTF-8' standalone=\"yes\"?>\n<a x=\"1\" "
        "y='>'>t&amp;&#65;&#x41;</a>\n",
        "<!DOCTYPE commands>\n<!-- c <a> -->\n<?pi data?>\n<a><![CDATA[<b]]></a>",
        "<a>\n  <b></b>\n  <c/>\n</a>\n<a/>",
        "<a><!----><![CDATA[]]><?x?></a>",
        "<a  x = \"1\"\n></a >",
        "<ns:a-b.c_d \xC3\xA9=\"v\"/>",
    };
    for (const char* text : accepted)
        EXPECT_TRUE(Check(text)) << text;
}

TEST(XmlStructureCheckTest, AnythingTinyXmlCouldReadDifferentlyIsRefused)
{
    const char* const refused[] = {
        "",                                        // no element
        "  \n",                                    //
        "text<a/>",                                // text at top level
        "<a>",                                     // unclosed
        "<a></b>",                                 // mismatched
        "<a></ab>",                                //
        "</a>",                                    //
        "<a x=1/>",                                // unquoted attribute
        "<a x=\"1\"y=\"2\"/>",                     // attributes not separated
        "<a x=\"<\"/>",                            // "<" in an attribute
        "<a x=\"1/>",                              // unterminated value
        "< a/>",                                   //
        "<1a/>",                                   //
        "<a/ >",                                   //
        "<a>&#x\"<b>x1;</a>",                      // loose references
        "<a>&#<b>#5;</a>",                         //
        "<a>&#X41;</a>",                           //
        "<a><![CDATA[x>y]]></a>",                  // ">" inside CDATA
        "<![CDATA[x]]><a/>",                       // CDATA at top level
        "<a><?pi x>y?></a>",                       // ">" inside a processing instruction
        "<a><?XML x?></a>",                        // read as a declaration
        "<a/><?xml version=\"1.0\"?>",             // declaration not at the start
        "<?xml version=\"1.0\" foo=\"a>b\"?><a/>", // unknown declaration attribute
        "<?xml version=\"1.0?><a/>",               //
        "<!DOCTYPE a [<!ENTITY x \"y\">]><a/>",    // internal subset
        "<a><!DOCTYPE b></a>",                     //
        "<a><!-- open </a>",
        "<!--><a/>",
        "<a><![CDATA[]></a>", // unterminated comment
    };
    for (const char* text : refused)
        EXPECT_FALSE(Check(text)) << text;
    // The explicit length 8 keeps the zero byte and the end tag. Without it the string would stop
    // at "<a>" and be refused as unclosed, whatever the check does with zero bytes.
    EXPECT_FALSE(Check(std::string("<a>\0</a>", 8)));
}

TEST(XmlStructureCheckTest, NestingAndAttributeCountAreBounded)
{
    // The depth includes the innermost element: nested(3, true) gives "<e><e><e/></e></e>".
    const auto nested = [](int depth, bool emptyInnermost)
    {
        std::string text;
        for (int i = 0; i < depth - 1; ++i)
            text += "<e>";
        text += emptyInnermost ? "<e/>" : "<e></e>";
        for (int i = 0; i < depth - 1; ++i)
            text += "</e>";
        return text;
    };
    EXPECT_TRUE(Check(nested(8, false), 8));
    EXPECT_TRUE(Check(nested(8, true), 8));
    EXPECT_FALSE(Check(nested(9, false), 8));
    // The ninth level is the "<e/>" itself, so an empty-element tag counts as a level too.
    EXPECT_FALSE(Check(nested(9, true), 8));

    // A refusal for depth alone is told apart from any other, whichever
    // comes first in the text.
    const struct
    {
        std::string text;
        // Where a text has both faults, the first one decides: "text" follows the ninth level, but
        // the unquoted x=1 precedes it. The last row reaches only depth 7, which leaves the
        // dangling "<" as the cause.
        EXmlCheck expected;
    } causes[] = {
        {nested(8, false), EXmlCheck::Plain},
        {nested(9, false), EXmlCheck::TooDeep},
        {nested(9, true), EXmlCheck::TooDeep},
        {nested(9, false) + "text", EXmlCheck::TooDeep},
        {"<e x=1>" + nested(9, false) + "</e>", EXmlCheck::NotPlain},
        {nested(7, false) + "<", EXmlCheck::NotPlain},
    };
    for (const auto& c : causes)
        EXPECT_EQ(c.expected, CheckPlainXml(c.text.data(), c.text.size(), 8)) << c.text;

    // The names a0 to a31 and then b all differ, so the 33rd attribute is refused for the count
    // and not as a duplicate.
    std::string attributes;
    for (int i = 0; i < 32; ++i)
        attributes += " a" + std::to_string(i) + "=\"\"";
    EXPECT_TRUE(Check("<e" + attributes + "/>"));
    EXPECT_FALSE(Check("<e" + attributes + " b=\"\"/>"));
}
