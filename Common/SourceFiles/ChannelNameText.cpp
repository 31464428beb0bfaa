#include "ChannelNameText.h"

#include <cstring>

CChannelNameText::CChannelNameText(const CChannelNameText& other)
{
    std::lock_guard<std::mutex> lock(other.m_mutex);
    std::memcpy(m_text, other.m_text, Capacity);
}

CChannelNameText& CChannelNameText::operator=(const CChannelNameText& other)
{
    if (this != &other)
        Set(other.Get().c_str());
    return *this;
}

void CChannelNameText::Set(const char* text)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::memset(m_text, 0, Capacity);
    if (text)
        std::strncpy(m_text, text, Capacity - 1);
}

std::string CChannelNameText::Get() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_text;
}

bool CChannelNameText::IsEmpty() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_text[0] == '\0';
}

bool CChannelNameText::Equals(const char* text) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return text && std::strcmp(m_text, text) == 0;
}
