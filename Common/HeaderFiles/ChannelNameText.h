// A channel's name as kept in its settings: narrow text of at most 127
// characters. The device-merge thread names channels while the GUI thread
// lists and looks them up, so every access takes the field's own lock and
// readers get a copy.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>

class CChannelNameText
{
public:
    // Bytes kept, the terminating zero included.
    static constexpr size_t Capacity = 128;

    CChannelNameText() = default;
    CChannelNameText(const CChannelNameText& other);
    CChannelNameText& operator=(const CChannelNameText& other);

    // Stores the text, cut to Capacity - 1 characters; null stores "".
    void Set(const char* text);
    void Clear() { Set(""); }

    std::string Get() const;
    bool IsEmpty() const;
    bool Equals(const char* text) const;

private:
    mutable std::mutex m_mutex;
    char m_text[Capacity] = {};
};
