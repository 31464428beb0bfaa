// Decimal-character probes that stand for a runtime writing "." or ",".
#pragma once

namespace HvTest
{
inline char PointProbe()
{
    return '.';
}
inline char CommaProbe()
{
    return ',';
}
} // namespace HvTest
