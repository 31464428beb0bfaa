#include "XmlStructureCheck.h"

#include "AsciiText.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace
{
const int MaxAttributesPerElement = 32;

bool IsXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Bytes above 0x7F belong to UTF-8 sequences and count as letters, as they do
// for TinyXML.
bool IsNameStart(char c)
{
    const unsigned char byte = static_cast<unsigned char>(c);
    return IsAsciiLetter(c) || c == '_' || byte > 0x7F;
}

bool IsNameChar(char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':';
}

class CPlainXmlScanner
{
public:
    CPlainXmlScanner(const char* text, size_t length, int maxDepth)
        : m_pos(text), m_end(text + length), m_maxDepth(maxDepth)
    {
    }

    bool Scan()
    {
        if (std::memchr(m_pos, '\0', static_cast<size_t>(m_end - m_pos)) != nullptr)
            return false;
        m_pos += Utf8BomLength(m_pos, static_cast<size_t>(m_end - m_pos));
        SkipSpace();
        if (StartsWithNoCase("<?xml") && !ScanDeclaration())
            return false;

        while (m_pos < m_end)
        {
            if (m_openNames.empty())
            {
                SkipSpace();
                if (m_pos == m_end)
                    break;
                if (*m_pos != '<' || !ScanMarkup(true))
                    return false;
            }
            else if (*m_pos == '<')
            {
                if (!ScanMarkup(false))
                    return false;
            }
            else if (!SkipText())
            {
                return false;
            }
        }
        return m_sawElement && m_openNames.empty();
    }

    // After a refused scan: it stopped at an element too deep.
    bool StoppedTooDeep() const { return m_tooDeep; }

private:
    bool StartsWith(const char* prefix) const
    {
        const size_t length = std::strlen(prefix);
        return static_cast<size_t>(m_end - m_pos) >= length && std::memcmp(m_pos, prefix, length) == 0;
    }

    bool StartsWithNoCase(const char* prefix) const
    {
        const size_t length = std::strlen(prefix);
        if (static_cast<size_t>(m_end - m_pos) < length)
            return false;
        for (size_t i = 0; i < length; ++i)
        {
            if (ToLowerAscii(m_pos[i]) != ToLowerAscii(prefix[i]))
                return false;
        }
        return true;
    }

    void SkipSpace()
    {
        while (m_pos < m_end && IsXmlSpace(*m_pos))
            ++m_pos;
    }

    // TinyXML decodes "&#...;" by looking for the next ";" and walking back to
    // the "#" or "x", so a loose reference could swallow markup; only the
    // plain forms "&#digits;" and "&#xhexdigits;" are accepted.
    bool SkipCharacter()
    {
        if (*m_pos != '&' || m_pos + 1 == m_end || m_pos[1] != '#')
        {
            ++m_pos;
            return true;
        }
        const char* p = m_pos + 2;
        const bool hex = p < m_end && *p == 'x';
        if (hex)
            ++p;
        const char* digits = p;
        while (p < m_end &&
               (hex ? std::isxdigit(static_cast<unsigned char>(*p)) != 0 : (*p >= '0' && *p <= '9')))
            ++p;
        if (p == digits || p == m_end || *p != ';')
            return false;
        m_pos = p + 1;
        return true;
    }

    bool SkipText()
    {
        while (m_pos < m_end && *m_pos != '<')
        {
            if (!SkipCharacter())
                return false;
        }
        return true;
    }

    // Moves past the first occurrence of the terminator; false when absent.
    bool SkipPast(const char* terminator)
    {
        const size_t length = std::strlen(terminator);
        for (const char* p = m_pos; p + length <= m_end; ++p)
        {
            if (std::memcmp(p, terminator, length) == 0)
            {
                m_pos = p + length;
                return true;
            }
        }
        return false;
    }

    // Moves past the first ">"; it must end the given terminator (so that a
    // reader that stops at the first ">" and one that looks for the whole
    // terminator end at the same place).
    bool SkipPastFirstGreaterEnding(const char* terminator)
    {
        const char* greater =
            static_cast<const char*>(std::memchr(m_pos, '>', static_cast<size_t>(m_end - m_pos)));
        if (greater == nullptr)
            return false;
        const size_t length = std::strlen(terminator);
        const char* start = greater + 1 - length;
        if (start < m_pos || std::memcmp(start, terminator, length) != 0)
            return false;
        m_pos = greater + 1;
        return true;
    }

    bool ScanName(std::string* name)
    {
        if (m_pos == m_end || !IsNameStart(*m_pos))
            return false;
        const char* start = m_pos;
        while (m_pos < m_end && IsNameChar(*m_pos))
            ++m_pos;
        if (name != nullptr)
            name->assign(start, m_pos);
        return true;
    }

    // name S? = S? quoted value, with no "<" in the value.
    bool ScanAttribute(std::string* name)
    {
        if (!ScanName(name))
            return false;
        SkipSpace();
        if (m_pos == m_end || *m_pos != '=')
            return false;
        ++m_pos;
        SkipSpace();
        if (m_pos == m_end || (*m_pos != '"' && *m_pos != '\''))
            return false;
        const char quote = *m_pos++;
        while (m_pos < m_end && *m_pos != quote)
        {
            if (*m_pos == '<' || !SkipCharacter())
                return false;
        }
        if (m_pos == m_end)
            return false;
        ++m_pos;
        return true;
    }

    // <?xml version="..." encoding="..." standalone="..."?>
    bool ScanDeclaration()
    {
        m_pos += 5;
        if (m_pos == m_end || !IsXmlSpace(*m_pos))
            return false;
        for (;;)
        {
            const bool hadSpace = m_pos < m_end && IsXmlSpace(*m_pos);
            SkipSpace();
            if (StartsWith("?>"))
            {
                m_pos += 2;
                return true;
            }
            std::string name;
            if (!hadSpace || !ScanAttribute(&name))
                return false;
            if (name != "version" && name != "encoding" && name != "standalone")
                return false;
        }
    }

    bool ScanMarkup(bool topLevel)
    {
        if (StartsWith("</"))
            return ScanEndTag();
        // Terminators are looked for after the opening, as TinyXML does
        // ("<!-->" opens a comment, it does not close one).
        if (StartsWith("<!--"))
        {
            m_pos += 4;
            return SkipPast("-->");
        }
        if (StartsWith("<![CDATA["))
        {
            m_pos += 9;
            return !topLevel && SkipPastFirstGreaterEnding("]]>");
        }
        if (StartsWith("<!"))
            return topLevel && StartsWith("<!DOCTYPE") && ScanDoctype();
        if (StartsWith("<?"))
        {
            // TinyXML reads anything that begins "<?xml" as a declaration.
            m_pos += 2;
            if (StartsWithNoCase("xml"))
                return false;
            return SkipPastFirstGreaterEnding("?>");
        }
        return ScanStartTag();
    }

    bool ScanDoctype()
    {
        const char* greater =
            static_cast<const char*>(std::memchr(m_pos, '>', static_cast<size_t>(m_end - m_pos)));
        if (greater == nullptr)
            return false;
        for (const char* p = m_pos + 2; p < greater; ++p)
        {
            if (*p == '[' || *p == '<' || *p == '"' || *p == '\'')
                return false;
        }
        m_pos = greater + 1;
        return true;
    }

    bool ScanStartTag()
    {
        ++m_pos;
        std::string name;
        if (!ScanName(&name))
            return false;
        m_sawElement = true;
        for (int attributes = 0;; ++attributes)
        {
            const bool hadSpace = m_pos < m_end && IsXmlSpace(*m_pos);
            SkipSpace();
            if (StartsWith("/>"))
            {
                m_pos += 2;
                return WithinDepth();
            }
            if (StartsWith(">"))
            {
                ++m_pos;
                if (!WithinDepth())
                    return false;
                m_openNames.push_back(std::move(name));
                return true;
            }
            // TinyXML looks each new attribute up among the earlier ones.
            if (attributes == MaxAttributesPerElement || !hadSpace || !ScanAttribute(nullptr))
                return false;
        }
    }

    // Whether one more element may open here; notes the refusal otherwise.
    bool WithinDepth()
    {
        m_tooDeep = static_cast<int>(m_openNames.size()) >= m_maxDepth;
        return !m_tooDeep;
    }

    bool ScanEndTag()
    {
        m_pos += 2;
        std::string name;
        if (m_openNames.empty() || !ScanName(&name) || name != m_openNames.back())
            return false;
        SkipSpace();
        if (m_pos == m_end || *m_pos != '>')
            return false;
        ++m_pos;
        m_openNames.pop_back();
        return true;
    }

    const char* m_pos;
    const char* m_end;
    int m_maxDepth;
    std::vector<std::string> m_openNames;
    bool m_sawElement = false;
    bool m_tooDeep = false;
};
} // namespace

size_t Utf8BomLength(const char* text, size_t length)
{
    return (length >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0) ? 3 : 0;
}

EXmlCheck CheckPlainXml(const char* text, size_t length, int maxDepth)
{
    if (text == nullptr)
        return EXmlCheck::NotPlain;
    CPlainXmlScanner scanner(text, length, maxDepth);
    if (scanner.Scan())
        return EXmlCheck::Plain;
    return scanner.StoppedTooDeep() ? EXmlCheck::TooDeep : EXmlCheck::NotPlain;
}

bool IsPlainXmlWithinDepth(const char* text, size_t length, int maxDepth)
{
    return CheckPlainXml(text, length, maxDepth) == EXmlCheck::Plain;
}
