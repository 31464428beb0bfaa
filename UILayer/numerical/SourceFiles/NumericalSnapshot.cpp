#include "NumericalSnapshot.h"
#include "CsvField.h"
#include "MeasWindowKinds.h"

#include "OutputFile.h"

#include <cmath>

wxString SnapshotFileName(int windowType)
{
    switch (windowType)
    {
    case MEAS_WINDOW_CONTINUOUS:
        return wxS("MEVA_CA.csv");
    case MEAS_WINDOW_BURST:
        return wxS("MEVA_BA.csv");
    case MEAS_WINDOW_GATED:
        return wxS("MEVA_TG.csv");
    default:
        return wxString();
    }
}

wxString FormatSnapshotValue(double value, const LocaleNumberText& numbers)
{
    wxString text;
    if (std::fabs(value) < 1e-20)
    {
        numbers.FormatLocalTrimmed(text, 0.0, 3, 1);
        text.Trim(false);
        return text.Left(3);
    }
    numbers.FormatScientific(text, value, -1);
    return text;
}

std::string BuildSnapshotLine(unsigned long milliseconds, const SSnapshotMeasurement (&measurements)[4],
                              const LocaleNumberText& numbers)
{
    const wxUniChar separator = numbers.GetListSeparator();
    wxString line = wxString::Format("%lu", milliseconds);
    for (const SSnapshotMeasurement& measurement : measurements)
        line << separator << (measurement.Selected ? QuoteCsvField(measurement.Name, separator, true) : wxString());
    for (const SSnapshotMeasurement& measurement : measurements)
        line << separator << FormatSnapshotValue(measurement.Selected ? measurement.Value : 0.0, numbers);
    line << wxS("\n");
    return std::string(line.utf8_str());
}

ESnapshotWrite AppendSnapshotLine(const wxString& path, const std::string& line, wxString& error)
{
    error.clear();
    COutputFile file;
    if (!file.Open(path, "ab"))
    {
        error = file.GetErrorText();
        return ESnapshotWrite::NotOpened;
    }
    file.Write(line.data(), line.size());
    if (file.Close())
        return ESnapshotWrite::Written;
    error = file.GetErrorText();
    return ESnapshotWrite::Failed;
}

wxString NormalizeRecordUnit(const wxString& unit)
{
    static const wxChar* const watts[] = {wxS("aW"), wxS("fW"), wxS("pW"), wxS("nW"), wxS("uW"),
                                          wxS("mW"), wxS("kW"), wxS("MW"), wxS("GW")};
    static const wxChar* const hertz[] = {wxS("THz"), wxS("GHz"), wxS("MHz"), wxS("kHz"), wxS("mHz")};
    for (const wxChar* w : watts)
        if (unit == w)
            return wxS("W");
    for (const wxChar* h : hertz)
        if (unit == h)
            return wxS("Hz");
    return unit == wxS("1") ? wxString() : unit;
}
