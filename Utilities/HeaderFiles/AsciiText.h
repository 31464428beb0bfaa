// Small helpers for narrow texts of plain ASCII (sensor type names, XML
// markup), independent of the process's locale.
#pragma once

#include <cstring>

// The lower-case letter of an ASCII capital; any other character unchanged.
inline char ToLowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether the text ends with `ending` (compared with case).
inline bool EndsWith(const char* text, const char* ending)
{
    const size_t textLength = std::strlen(text);
    const size_t endingLength = std::strlen(ending);
    return textLength >= endingLength && std::strcmp(text + textLength - endingLength, ending) == 0;
}
