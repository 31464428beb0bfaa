// A real C-library locale whose number format writes "," (German), for the
// tests that must show a text keeps "." whatever the user's locale. The
// locale is compiled once per user and machine, when the machine has the
// locale sources, into a folder that every later test process reuses
// (compiling it costs a second or two of processor time, many seconds on a
// busy machine); the C locales alone never write ",".
//
// The number format is process-wide: switch it only while no other thread
// of the test formats or reads numbers.
#pragma once

#include <string>

namespace HvTest
{
class CCommaLocale
{
public:
    // Finds the compiled locale, or compiles it the first time.
    CCommaLocale();
    // Puts the C number format back.
    ~CCommaLocale();

    CCommaLocale(const CCommaLocale&) = delete;
    CCommaLocale& operator=(const CCommaLocale&) = delete;

    // Makes the runtime's number format the locale's; false when it could
    // not be built or loaded (GetProblem says why).
    bool Use();
    // Back to the C number format.
    void Leave();
    const std::string& GetProblem() const { return m_problem; }

private:
    std::string m_folder;
    std::string m_problem;
};
} // namespace HvTest
