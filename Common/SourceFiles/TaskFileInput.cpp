/*
 * Reads a task file into text, parses the text into a TinyXML document, and maps a parsed element
 * back to its byte offset. The three steps belong to one text: rows and columns come from what
 * ParseTaskText was given, so ElementStartOffset needs that same string, after line ends were
 * normalised. The reading and parsing steps return false with a cause in words when they refuse
 * their input.
 */
#include "TaskFileInput.h"

#include "OutsideFile.h"
#include "XmlStructureCheck.h"

#include <tinyxml.h>
#include <wx/log.h>

bool ReadTaskFileText(const wxString& path, std::string& text, wxString& cause)
{
    text.clear();
    cause.clear();
    // Only a regular file: a FIFO, a device or a folder is refused at once.
    std::string bytes;
    SFileStamp stamp;
    bool tooLarge = false;
    int error = 0;
    if (!ReadRegularFile(path, TaskFileMaxSize, bytes, stamp, tooLarge, &error))
    {
        // An error of 0 means that no system call failed and the kind of file was the reason.
        cause = error != 0 ? wxSysErrorMsgStr(error) : wxString(wxS("Not a regular file"));
        return false;
    }
    if (tooLarge)
    {
        cause = wxString::Format(wxS("Larger than %u MB, the most a task file may have"),
                                 static_cast<unsigned>(TaskFileMaxSize / (1024 * 1024)));
        return false;
    }
    text = NormalizeLineEnds(bytes);
    return true;
}

std::string NormalizeLineEnds(const std::string& text)
{
    std::string normalized;
    normalized.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // Only a "\r" directly before "\n" is dropped: "a\r\nb" becomes "a\nb", and a lone "\r"
        // stays.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        normalized += text[i];
    }
    return normalized;
}

bool ParseTaskText(const std::string& text, TiXmlDocument& document, wxString& cause)
{
    cause.clear();
    const wxString notXml = wxS("Not well-formed XML");
    if (text.empty())
    {
        cause = wxS("Empty");
        return false;
    }
    // Checked before parsing, because TinyXML descends into nested elements by recursion and very
    // deep nesting could exhaust the stack.
    switch (CheckPlainXml(text.data(), text.size(), TaskFileMaxDepth))
    {
    case EXmlCheck::TooDeep:
        cause = wxString::Format(wxS("Elements nested deeper than %d levels"), TaskFileMaxDepth);
        return false;
    case EXmlCheck::NotPlain:
        cause = notXml;
        return false;
    case EXmlCheck::Plain:
        break;
    }
    // A tab counts one column, so that columns count bytes.
    document.SetTabSize(1);
    const std::size_t bom = Utf8BomLength(text.data(), text.size());
    // The legacy encoding makes TinyXML advance one column per byte; as UTF-8, a multi-byte
    // character would count as one.
    document.Parse(text.c_str() + bom, nullptr, TIXML_ENCODING_LEGACY);
    if (document.Error())
        cause = notXml;
    return !document.Error();
}

std::size_t ElementStartOffset(const std::string& text, const TiXmlElement& element)
{
    // TinyXML counts from 1 and gives 0 for an unknown position. In "<a>\n  <b/>" the inner
    // element has row 2 and column 3, which leads to offset 6.
    const int row = element.Row() - 1;
    const int column = element.Column() - 1;
    if (row < 0 || column < 0)
        return std::string::npos;
    // Lines as TinyXML counts them: "\n", "\r", "\n\r" and "\r\n" each end
    // one line. Positions count from after a byte order mark.
    std::size_t offset = Utf8BomLength(text.data(), text.size());
    for (int line = 0; line < row; ++line)
    {
        const std::size_t end = text.find_first_of("\r\n", offset);
        if (end == std::string::npos)
            return std::string::npos;
        offset = end + 1;
        if (offset < text.size() && (text[offset] == '\r' || text[offset] == '\n') && text[offset] != text[end])
            ++offset;
    }
    offset += static_cast<std::size_t>(column);
    // An element starts with "<", so anything else here shows that text and element do not belong
    // together.
    if (offset >= text.size() || text[offset] != '<')
        return std::string::npos;
    return offset;
}
