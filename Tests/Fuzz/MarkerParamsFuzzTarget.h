// One input of the marker template fuzzer: any text must be refused or read
// without a fault; what is read must survive writing and reading again
// unchanged after its first normalisation, and an evaluation pass over it
// must read no trace outside the display's eight. Shared by the libFuzzer
// target and the corpus replay test.
#pragma once

#include "MarkerParamsXml.h"
#include "TraceDisplayData.h"
#include "TraceMarkerEvaluation.h"
#include "UITraceMarkerEntity.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace MarkerParamsFuzz
{
// Sixteen samples of a pulse over 1 ms on every trace, all selected.
class CPulseDisplay : public ITraceDisplayData
{
public:
    explicit CPulseDisplay(const wxString& yUnit) : m_yUnit(yUnit)
    {
        for (int k = 0; k < Points; ++k)
            m_samples[k] = k >= 4 && k < 10 ? -3.0 + k * 0.1 : -40.0 + (k % 3);
    }
    int GetPointCount() const override { return Points; }
    const double* GetSamples(int trace) const override
    {
        if (trace < 0 || trace >= TraceDisplayTraceCount)
            std::abort();
        return m_samples;
    }
    bool HasData(int) const override { return true; }
    double GetTimeStart() const override { return 0.0; }
    double GetTimeStop() const override { return 1e-3; }
    const wxString& GetYUnit() const override { return m_yUnit; }
    bool IsTraceViewed(int) const override { return true; }
    bool IsTraceSelected(int trace) const override { return trace != 3; }
    int GetMathOperation(int math) const override { return math - 1; }

private:
    static constexpr int Points = 16;
    double m_samples[Points];
    wxString m_yUnit;
};
} // namespace MarkerParamsFuzz

inline void RunMarkerParamsInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CUITraceMarkerList first;
    wxString error;
    if (ReadMarkerTemplateText(text, first, error) != MARKER_TEMPLATE_LOADED)
        return;

    // Reading normalises (white space, defaults of empty texts, dropped
    // duplicates); from then on a written list reads back the same.
    CUITraceMarkerList second;
    CUITraceMarkerList third;
    const std::string firstText = MarkerTemplateText(first);
    if (ReadMarkerTemplateText(firstText, second, error) != MARKER_TEMPLATE_LOADED)
        std::abort();
    const std::string secondText = MarkerTemplateText(second);
    if (ReadMarkerTemplateText(secondText, third, error) != MARKER_TEMPLATE_LOADED ||
        MarkerTemplateText(third) != secondText)
        std::abort();

    for (const wxChar* unit : {wxS("dBm, dB"), wxS("Watt, 1"), wxS("1")})
    {
        const MarkerParamsFuzz::CPulseDisplay display(unit);
        CTraceMarkerEvaluator evaluator(display, first, 25.0);
        evaluator.EvaluateMarkers();
    }
}
