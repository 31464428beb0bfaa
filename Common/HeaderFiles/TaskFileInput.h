// A task file as outside input: read with a size limit, its line ends made
// LF, checked to be plain XML of bounded depth before TinyXML parses it
// (TinyXML parses recursively and would exhaust the stack on deep nesting).
// A refusal comes with its cause, a short text for the user that starts
// with a capital and has no full stop.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <string>

class TiXmlDocument;
class TiXmlElement;

// Largest task file read.
constexpr std::size_t TaskFileMaxSize = 16 * 1024 * 1024;
// Deepest element nesting accepted.
constexpr int TaskFileMaxDepth = 32;

// The file's bytes with every CR LF made LF; false, with the cause, when
// the file cannot be read, is no regular file (a FIFO, a device, a folder)
// or is larger than TaskFileMaxSize.
bool ReadTaskFileText(const wxString& path, std::string& text, wxString& cause);

// Every CR LF of the text made LF.
std::string NormalizeLineEnds(const std::string& text);

// Parses the text into the document, bytes kept as they are (the readers
// decode UTF-8 themselves). False, with the cause, when the text is not
// plain XML within TaskFileMaxDepth or TinyXML refuses it.
bool ParseTaskText(const std::string& text, TiXmlDocument& document, wxString& cause);

// Byte offset in the parsed text of the "<" that opens the element, from the
// position TinyXML recorded; npos when it does not point at a "<".
std::size_t ElementStartOffset(const std::string& text, const TiXmlElement& element);
