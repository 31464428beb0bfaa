// Placeholder the main frame keeps as a member; it holds no state and has no
// operations.
#pragma once

class CErrorLog
{
public:
    virtual ~CErrorLog() = default;
};
