#include "MeasWindowFactory.h"

#include "MeasWindow.h"

void CMeasWindowFactory::Register(int kind, MeasWindowCreator creator)
{
    if (creator)
        m_creators[kind] = std::move(creator);
    else
        m_creators.erase(kind);
}

bool CMeasWindowFactory::HasCreator(int kind) const
{
    return m_creators.count(kind) != 0;
}

IMeasWindow* CMeasWindowFactory::Create(const SMeasWindowParams& params) const
{
    const auto found = m_creators.find(params.Kind);
    if (found == m_creators.end())
        return nullptr;
    return found->second(params);
}
