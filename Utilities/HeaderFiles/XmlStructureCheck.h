// A strict, non-recursive check of XML text received from outside, run before
// the text is handed to TinyXML. TinyXML parses and frees nested elements
// recursively and has no depth limit, so deeply nested input would exhaust
// the stack; it is also lenient about malformed input. The check accepts a
// plain subset of XML and bounds the nesting depth:
// - an optional UTF-8 byte order mark and an XML declaration at the start
//   (version, encoding and standalone, quoted);
// - elements with quoted attributes, empty-element tags, matching end tags;
// - text, comments, CDATA sections (without ">" inside), processing
//   instructions (without ">" before their "?>"), and a DOCTYPE without
//   internal subset at top level;
// - character references only as "&#digits;" or "&#xhexdigits;";
// - at most 32 attributes per element;
// - no NUL byte, no text other than white space at top level.
// Within this subset TinyXML reads the same element structure.
#pragma once

#include <cstddef>

// Limits of every XML text the program reads from outside (the sensors'
// parameter descriptions, the messages file): a larger text is refused
// unread, a deeper one by the check below.
constexpr size_t MaxCheckedXmlSize = 1024 * 1024;
constexpr int MaxCheckedXmlDepth = 64;

// Whether the text is well-formed in the sense above, has at least one element
// and nests elements at most maxDepth deep.
bool IsPlainXmlWithinDepth(const char* text, size_t length, int maxDepth);

// The same check, telling a text refused only for its depth (the scan stopped
// at an element that would open deeper than maxDepth) from any other refusal.
enum class EXmlCheck
{
    Plain,
    TooDeep,
    NotPlain
};
EXmlCheck CheckPlainXml(const char* text, size_t length, int maxDepth);

// Length of a leading UTF-8 byte order mark (3) or 0.
size_t Utf8BomLength(const char* text, size_t length);
