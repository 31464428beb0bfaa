/*
 * Passes help topic numbers to one replaceable handler; while none is set, a request does nothing.
 */
#include "HelpTopic.h"

#include <utility>

namespace
{
std::function<void(int)>& Handler()
{
    static std::function<void(int)> handler;
    return handler;
}
} // namespace

void ShowHelpTopic(int topic)
{
    if (Handler())
        Handler()(topic);
}

void SetHelpTopicHandler(std::function<void(int)> handler)
{
    Handler() = std::move(handler);
}
