// The time a sensor asks to be advanced at next: a library thread that
// sleeps until then must see every result and every change of state when a
// thread that looked all the time would, without waking for each capture.
#include "SensorModelFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace HvSim;

namespace
{
struct Shown
{
    double at = 0.0;
    bool result = false; // else a change of state
    double value = 0.0;  // the result's first value, or the new state
};

class NextEventTimeTest : public SensorModelTest
{
protected:
    // Advances the sensor at the times given by next until the time ends;
    // at quietFrom (when given) the pulse drops below the trigger level.
    // Returns what showed and when, and counts the calls.
    template <typename Next> std::vector<Shown> Watch(double until, double quietFrom, Next next, int& calls)
    {
        std::vector<Shown> shown;
        SensorState state = model->State();
        bool quiet = false;
        double now = 0.0;
        calls = 0;
        while (calls < 1000000)
        {
            now = next(now);
            if (!quiet && quietFrom > 0.0 && now >= quietFrom)
            {
                now = quietFrom;
                model->SetSignal(Pulsed(1e-6, 1e-3, 0.1), now);
                quiet = true;
            }
            if (now > until)
                break;
            std::vector<SensorAnswer> results;
            model->Advance(now, results, 1000);
            ++calls;
            for (const SensorAnswer& result : results)
            {
                if (result.kind == AnswerKind::FloatTriple)
                    shown.push_back({now, true, result.reals[0]});
                else if (result.kind == AnswerKind::FloatArray || result.kind == AnswerKind::AuxArrays)
                    shown.push_back({now, true, result.first.empty() ? 0.0 : result.first.front()});
            }
            if (model->State() != state)
            {
                state = model->State();
                shown.push_back({now, false, static_cast<double>(state)});
            }
        }
        return shown;
    }

    std::vector<Shown> Run(const std::vector<std::string>& commands, bool atEvents, double until,
                           double quietFrom, int& calls)
    {
        SignalSettings signal = Pulsed(1e-3, 1e-3, 0.1);
        signal.offPowerW = 1e-9;
        Make(signal);
        SendAll(commands);
        if (atEvents)
            return Watch(
                until, quietFrom, [&](double now) { return std::max(now, model->NextEventTime()); }, calls);
        return Watch(
            until, quietFrom, [](double now) { return now + 1e-4; }, calls);
    }
};
} // namespace

TEST_F(NextEventTimeTest, ResultsAndStatesShowWhenDueWithAFewCallsPerResult)
{
    const std::string rut = "SYST:RUT 0.1";
    struct Case
    {
        const char* what;
        bool triggered;     // loses its trigger for the last quarter
        int callsPerResult; // at most; 0: every capture is a result
        std::vector<std::string> commands;
    };
    const Case cases[] = {
        {"gated, moving average of 4",
         true,
         4,
         {"SENS:FUNC \"POW:TSL:AVG\"", rut, "TRIG:SOUR INT", "TRIG:SLOP POS", "TRIG:LEV 0.0001",
          "SENS:POW:TSL:AVG:COUN 1", "SENS:POW:TSL:AVG:WIDT 1e-05", "SENS:AVER:STAT ON", "SENS:AVER:COUN 4",
          "SENS:AVER:TCON MOV", "INIT:CONT ON"}},
        {"gated, repeating average of 16",
         true,
         20,
         {"SENS:FUNC \"POW:TSL:AVG\"", rut, "TRIG:SOUR INT", "TRIG:SLOP POS", "TRIG:LEV 0.0001",
          "SENS:POW:TSL:AVG:COUN 1", "SENS:POW:TSL:AVG:WIDT 1e-05", "SENS:AVER:STAT ON", "SENS:AVER:COUN 16",
          "SENS:AVER:TCON REP", "INIT:CONT ON"}},
        {"statistics, free running",
         false,
         4,
         {"SENS:FUNC \"XPOW:CCDF\"", rut, "SENS:STAT:TIME 0.001", "TRIG:SOUR IMM",
          "SENS:STAT:SCAL:X:POIN 100", "INIT:CONT ON"}},
        {"statistics over 128 captures",
         false,
         4,
         {"SENS:FUNC \"XPOW:CCDF\"", rut, "SENS:STAT:TIME 0.001", "SENS:TRAC:AVER:STAT ON",
          "SENS:TRAC:AVER:COUN 128", "TRIG:SOUR IMM", "SENS:STAT:SCAL:X:POIN 100", "INIT:CONT ON"}},
        {"trace, every capture a result",
         true,
         0,
         {"SENS:FUNC \"XTIM:POW\"", "SYST:RUT 0", "SENS:TRAC:TIME 0.0005", "SENS:TRAC:POIN 100",
          "TRIG:SOUR INT", "TRIG:LEV 0.0001", "INIT:CONT ON"}},
    };
    const double until = 2.0;
    for (const Case& c : cases)
    {
        const double quietFrom = c.triggered ? 1.5 : 0.0;
        SCOPED_TRACE(c.what);
        int fineCalls = 0;
        int calls = 0;
        const std::vector<Shown> watched = Run(c.commands, false, until, quietFrom, fineCalls);
        const std::vector<Shown> slept = Run(c.commands, true, until, quietFrom, calls);
        ASSERT_GE(watched.size(), 10u);
        // The last may fall between the last fine look and the end.
        ASSERT_GE(slept.size(), watched.size());
        int results = 0;
        bool waited = false;
        for (std::size_t i = 0; i < watched.size(); ++i)
        {
            EXPECT_EQ(slept[i].result, watched[i].result) << i;
            EXPECT_EQ(slept[i].value, watched[i].value) << i;
            // A result when its capture ends; that the triggers stopped
            // within the time a sensor takes to report it.
            const double late = watched[i].result ? 0.0 : 0.1;
            EXPECT_LE(slept[i].at, watched[i].at + late + 1e-9) << i;
            EXPECT_GT(slept[i].at, watched[i].at - 1e-4 - 1e-9) << i;
            results += watched[i].result ? 1 : 0;
            waited = waited || (!watched[i].result && watched[i].value == 2.0);
        }
        EXPECT_EQ(waited, c.triggered);
        // A capture every millisecond, a result every 100 ms: a call for
        // each capture would be 2,000. A repeating average may deliver at
        // any capture that completes it once the update time has passed.
        if (c.callsPerResult > 0)
        {
            EXPECT_LE(calls, c.callsPerResult * results + 10);
        }
    }
}
