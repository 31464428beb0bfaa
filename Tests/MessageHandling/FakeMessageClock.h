// A message-store clock that tests set by hand.
#pragma once

#include "MessageStore.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace HvTest
{
class CFakeMessageClock : public HvZOR::IMessageClock
{
public:
    explicit CFakeMessageClock(std::int64_t seconds) : m_seconds(seconds) {}

    std::int64_t GetSeconds() const override { return m_seconds.load(); }
    void Set(std::int64_t seconds) { m_seconds.store(seconds); }
    void Advance(std::int64_t seconds) { m_seconds.fetch_add(seconds); }

private:
    std::atomic<std::int64_t> m_seconds;
};

inline std::shared_ptr<CFakeMessageClock> MakeFakeMessageClock(std::int64_t seconds = 1000)
{
    return std::make_shared<CFakeMessageClock>(seconds);
}
} // namespace HvTest
