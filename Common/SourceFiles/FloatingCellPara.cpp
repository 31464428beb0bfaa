#include "FloatingCellPara.h"

CFloatingCellPara::~CFloatingCellPara()
{
    // Unlinked first, so a long list does not free itself recursively.
    std::unique_ptr<CFloatingCellPara> rest = std::move(m_next);
    while (rest)
        rest = std::move(rest->m_next);
}

CFloatingCellPara* CFloatingCellPara::SetNext(std::unique_ptr<CFloatingCellPara> next)
{
    m_next = std::move(next);
    return m_next.get();
}
