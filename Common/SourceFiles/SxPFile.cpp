#include "SxPFile.h"

#include "NumberText.h"
#include "OutsideFile.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/strconv.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Frequencies closer than this count as the same point.
constexpr double kFrequencyTolerance = 1e-11;
// Rows closer than this give the mean of their offsets.
constexpr double kSameOffsetFrequency = 1e-20;
// Rows closer than this give the first row's pair.
constexpr double kSamePairFrequency = 0.001;
constexpr double kTinyCartesian = 1e-15;
constexpr double kDegreesPerRadian = 57.29577951308232087679815481410517; // 180 / pi

// A view of part of the content; the content outlives every view.
struct SText
{
    const char* begin = nullptr;
    size_t length = 0;

    bool empty() const { return length == 0; }
    char front() const { return *begin; }
};

bool IsSeparator(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// Splits at blanks, tabs, CR and LF; at most maxTokens tokens are taken.
size_t SplitTokens(SText line, SText* tokens, size_t maxTokens)
{
    size_t count = 0;
    size_t i = 0;
    while (count < maxTokens)
    {
        while (i < line.length && IsSeparator(line.begin[i]))
            ++i;
        if (i == line.length)
            break;
        const size_t start = i;
        while (i < line.length && !IsSeparator(line.begin[i]))
            ++i;
        tokens[count++] = SText{line.begin + start, i - start};
    }
    return count;
}

SText TrimBlanks(SText line)
{
    while (line.length > 0 && IsBlank(line.begin[0]))
    {
        ++line.begin;
        --line.length;
    }
    while (line.length > 0 && IsBlank(line.begin[line.length - 1]))
        --line.length;
    return line;
}

// What NumberText::IsNumber accepts as the start of a number, with either
// decimal character.
bool StartsLikeNumber(SText token)
{
    if (token.empty())
        return false;
    const char c = token.front();
    return c == '+' || c == '-' || c == '.' || c == ',' || c == 'e' || c == 'E' || (c >= '0' && c <= '9');
}

// Reads the token as far as it is a number, "," or "." as decimal point
// (the rule of NumberText::ParseDouble, without its per-call probe: tables
// have up to a million rows).
double ParseNumber(SText token)
{
    char small[64];
    std::string large;
    char* text = small;
    if (token.length >= sizeof(small))
    {
        large.assign(token.begin, token.length);
        text = large.data();
    }
    else
    {
        std::memcpy(small, token.begin, token.length);
        small[token.length] = '\0';
    }
    for (char* c = text; *c != '\0'; ++c)
    {
        if (*c == ',')
            *c = '.';
    }
    return ReadCNumber(text);
}

bool Equals(SText token, const char* word)
{
    return token.length == std::strlen(word) && std::memcmp(token.begin, word, token.length) == 0;
}

// The option-line values; an invalid line changes nothing.
struct SOptionLine
{
    double multiplier = 1.0;
    int kind = SXP_PARAMETER_NONE;
    int format = SXP_FORMAT_NONE;
    double impedance = 50.0;
};

// "# <unit> <parameter> <format> R <impedance>", in this order, any case.
bool ParseOptionLine(SText line, SOptionLine& option)
{
    std::string upper(line.begin + 1, line.length - 1);
    for (char& c : upper)
    {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    SText tokens[5];
    if (SplitTokens(SText{upper.data(), upper.size()}, tokens, 5) != 5)
        return false;

    static const struct
    {
        const char* word;
        double multiplier;
    } units[] = {{"GHZ", 1e9}, {"MHZ", 1e6}, {"KHZ", 1e3}, {"HZ", 1.0}};
    static const char* const kinds[] = {"S", "Y", "Z", "H", "G"};
    static const char* const formats[] = {"DB", "MA", "RI"};

    SOptionLine read;
    bool found = false;
    for (const auto& unit : units)
    {
        if (Equals(tokens[0], unit.word))
        {
            read.multiplier = unit.multiplier;
            found = true;
        }
    }
    if (!found)
        return false;
    for (int k = 0; k < 5 && read.kind == SXP_PARAMETER_NONE; ++k)
    {
        if (Equals(tokens[1], kinds[k]))
            read.kind = SXP_PARAMETER_S + k;
    }
    for (int f = 0; f < 3 && read.format == SXP_FORMAT_NONE; ++f)
    {
        if (Equals(tokens[2], formats[f]))
            read.format = SXP_FORMAT_DB + f;
    }
    if (read.kind == SXP_PARAMETER_NONE || read.format == SXP_FORMAT_NONE || !Equals(tokens[3], "R") ||
        !StartsLikeNumber(tokens[4]))
        return false;
    read.impedance = ParseNumber(tokens[4]);
    if (!std::isfinite(read.impedance))
        return false;
    option = read;
    return true;
}

// A finite number in the token, when it starts like one.
bool ReadFiniteNumber(SText token, double& number)
{
    if (!StartsLikeNumber(token))
        return false;
    number = ParseNumber(token);
    return std::isfinite(number);
}

// The leading number of a data line: its frequency as written.
bool ReadRowFrequency(SText line, double& frequency)
{
    SText token;
    return SplitTokens(line, &token, 1) == 1 && ReadFiniteNumber(token, frequency);
}

// A row of a two-port file's noise block: frequency, minimum noise figure,
// the magnitude and angle of the optimum source reflection and the
// effective noise resistance, and nothing else but a comment.
bool IsNoiseRow(SText line)
{
    const char* comment = static_cast<const char*>(std::memchr(line.begin, '!', line.length));
    if (comment)
        line.length = static_cast<size_t>(comment - line.begin);
    constexpr size_t kNoiseValues = 5;
    SText tokens[kNoiseValues + 1];
    if (SplitTokens(line, tokens, kNoiseValues + 1) != kNoiseValues)
        return false;
    double number = 0.0;
    for (size_t t = 0; t < kNoiseValues; ++t)
    {
        if (!ReadFiniteNumber(tokens[t], number))
            return false;
    }
    return true;
}

// The frequency and the values a row needs, when the line has them and each
// starts like a number and reads as a finite one.
bool ParseDataLine(SText line, int valuesPerRow, CSxPFileData& row)
{
    SText tokens[1 + CSxPFile::MaxValuesPerRow];
    const size_t needed = 1 + static_cast<size_t>(valuesPerRow);
    if (SplitTokens(line, tokens, needed) != needed)
        return false;
    double numbers[1 + CSxPFile::MaxValuesPerRow] = {};
    for (size_t t = 0; t < needed; ++t)
    {
        if (!ReadFiniteNumber(tokens[t], numbers[t]))
            return false;
    }
    row = CSxPFileData();
    row.frequency = numbers[0];
    for (int n = 0; n < valuesPerRow; ++n)
    {
        if (n % 2 == 0)
            row.m[n / 2] = numbers[1 + n];
        else
            row.a[n / 2] = numbers[1 + n];
    }
    return true;
}

// The frequency in Hz and the pairs as magnitude and angle; false when a
// result leaves the range of numbers.
bool ConvertRow(CSxPFileData& row, int valuesPerRow, double multiplier, int format)
{
    row.frequency *= multiplier;
    bool finite = std::isfinite(row.frequency);
    const int pairs = (valuesPerRow + 1) / 2;
    for (int k = 0; k < pairs; ++k)
    {
        if (format == SXP_FORMAT_DB)
            row.m[k] = std::pow(10.0, row.m[k] / 20.0);
        else if (format == SXP_FORMAT_RI)
            CartesianToPolar(row.m[k], row.a[k], &row.m[k], &row.a[k]);
        finite = finite && std::isfinite(row.m[k]) && std::isfinite(row.a[k]);
    }
    return finite;
}

enum class EFileKind
{
    Unknown,
    Touchstone,
    OffsetTable
};

EFileKind KindOfName(const wxString& fileName)
{
    const wxString extension = wxFileName(fileName).GetExt().Lower();
    if (extension == wxT("s1p") || extension == wxT("s2p"))
        return EFileKind::Touchstone;
    if (extension == wxT("txt"))
        return EFileKind::OffsetTable;
    return EFileKind::Unknown;
}

bool IsTwoPortName(const wxString& fileName)
{
    return wxFileName(fileName).GetExt().Lower() == wxT("s2p");
}

// UTF-16 and UTF-32 files (known by their byte-order mark) become UTF-8;
// a UTF-8 mark is dropped. Other content is read as it stands: every
// character that matters is ASCII.
std::string DecodedContent(const char* content, size_t size)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(content);
    if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        return std::string(content + 3, size - 3);
    const bool wideMark =
        size >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF) ||
                      (size >= 4 && bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0xFE && bytes[3] == 0xFF));
    if (!wideMark)
        return std::string(content, size);
    const wxString text(content, wxConvAuto(), size);
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

double NormalizedAngle(double angle)
{
    double normal = std::fmod(angle, 360.0);
    if (normal < 0.0)
        normal += 360.0;
    if (normal >= 360.0)
        normal -= 360.0;
    return normal + 0.0; // no -0
}
} // namespace

CSxPFile::CSxPFile(int valuesPerRow, const wxString& fileName)
    : m_valuesPerRow(std::clamp(valuesPerRow, 1, MaxValuesPerRow)), m_fileName(fileName)
{
}

int CSxPFile::Load()
{
    m_readError = 0;
    struct stat status = {};
    const bool folder =
        ::stat(static_cast<const char*>(m_fileName.fn_str()), &status) == 0 && S_ISDIR(status.st_mode);
    if (folder || KindOfName(m_fileName) == EFileKind::Unknown)
    {
        ResetContent();
        return folder ? SXP_ERROR_FOLDER : SXP_ERROR_EXTENSION;
    }
    std::string content;
    SFileStamp stamp;
    bool tooLarge = false;
    int error = 0;
    if (ReadRegularFile(m_fileName, MaxFileSize, content, stamp, tooLarge, &error))
    {
        KeepFileStamp(stamp);
        std::lock_guard<std::mutex> lock(m_stampLock);
        m_readStamp = stamp;
    }
    if (tooLarge || error != 0)
    {
        ResetContent();
        if (tooLarge)
            return SXP_ERROR_TOO_LARGE;
        if (error == EISDIR)
            return SXP_ERROR_FOLDER;
        m_readError = error;
        return SXP_ERROR_UNREADABLE;
    }
    return Load(content.data(), content.size());
}

int CSxPFile::Load(const char* content, size_t size)
{
    ResetContent();
    if (KindOfName(m_fileName) == EFileKind::Unknown)
        return SXP_ERROR_EXTENSION;
    if (size > MaxFileSize)
        return SXP_ERROR_TOO_LARGE;
    const int result = LoadLines(content, size);
    if (result != 0)
        ResetContent();
    return result;
}

int CSxPFile::LoadLines(const char* rawContent, size_t rawSize)
{
    const bool touchstone = KindOfName(m_fileName) == EFileKind::Touchstone;
    const std::string content = DecodedContent(rawContent, rawSize);

    SOptionLine option;
    if (!touchstone)
    {
        option.kind = SXP_PARAMETER_OFFSET_TABLE;
        option.format = SXP_FORMAT_OFFSET_TABLE;
        m_optionLineCount = 1;
    }

    // One pass reads the rows as written, with the line each came from; the
    // option line may follow the data, so units and format are applied
    // after it.
    std::vector<int> rowLines;
    try
    {
        const size_t newlines = static_cast<size_t>(std::count(content.begin(), content.end(), '\n'));
        const size_t rowBound = std::min(newlines + 1, MaxRowCount);
        m_rows.reserve(rowBound);
        rowLines.reserve(rowBound);
    }
    catch (const std::bad_alloc&)
    {
        return SXP_ERROR_MEMORY;
    }

    // A two-port file may end with a noise block, which starts at the first
    // row whose frequency lies below the row before it: its rows are not
    // S-parameters, but each must still be a row of five numbers.
    const bool twoPort = touchstone && IsTwoPortName(m_fileName);
    bool inNoiseBlock = false;

    int lineNumber = 0;
    size_t position = 0;
    while (position < content.size())
    {
        const size_t end = std::min(content.find('\n', position), content.size());
        SText line{content.data() + position, end - position};
        position = end + 1;
        ++lineNumber;
        if (line.length > 0 && line.begin[line.length - 1] == '\r')
            --line.length;

        if (!touchstone)
            line = TrimBlanks(line);
        if (line.empty() || line.front() == '!')
            continue;
        if (line.front() == '#')
        {
            if (touchstone && ParseOptionLine(line, option))
                ++m_optionLineCount;
            continue;
        }
        double frequency = 0.0;
        if (twoPort && !inNoiseBlock && !m_rows.empty() && ReadRowFrequency(line, frequency) &&
            frequency < m_rows.back().frequency)
            inNoiseBlock = true;
        if (inNoiseBlock)
        {
            if (!IsNoiseRow(line))
                return SXP_ERROR_SYNTAX_BASE + lineNumber;
            continue;
        }
        CSxPFileData row;
        if (!ParseDataLine(line, m_valuesPerRow, row))
            return SXP_ERROR_SYNTAX_BASE + lineNumber;
        if (m_rows.size() == MaxRowCount)
            return SXP_ERROR_TOO_MANY_ROWS;
        m_rows.push_back(row);
        rowLines.push_back(lineNumber);
    }

    m_frequencyMultiplier = option.multiplier;
    m_parameterKind = option.kind;
    m_dataFormat = option.format;
    m_referenceImpedance = option.impedance;
    if (m_rows.empty())
        return SXP_ERROR_NO_ENTRIES;
    if (m_optionLineCount != 1)
        return SXP_ERROR_OPTION_LINE;

    for (size_t r = 0; r < m_rows.size(); ++r)
    {
        if (!ConvertRow(m_rows[r], m_valuesPerRow, m_frequencyMultiplier, m_dataFormat))
            return SXP_ERROR_SYNTAX_BASE + rowLines[r];
    }
    // The look-ups need ascending frequencies (a one-port file or a table
    // may list its rows in any order); rows of one frequency keep their
    // order.
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [](const CSxPFileData& a, const CSxPFileData& b) { return a.frequency < b.frequency; });
    return 0;
}

void CSxPFile::Clear()
{
    ResetContent();
    m_fileName.clear();
}

void CSxPFile::ResetContent()
{
    std::vector<CSxPFileData>().swap(m_rows);
    m_parameterKind = SXP_PARAMETER_NONE;
    m_dataFormat = SXP_FORMAT_NONE;
    m_optionLineCount = 0;
    m_frequencyMultiplier = 1.0;
    m_referenceImpedance = 50.0;
}

int CSxPFile::FindRow(double frequency) const
{
    if (m_rows.empty())
        return -1;
    int low = 0;
    int high = static_cast<int>(m_rows.size()) - 1;
    for (;;)
    {
        if (frequency - m_rows[low].frequency < kFrequencyTolerance)
            return low;
        if (m_rows[high].frequency - frequency < kFrequencyTolerance)
            return high;
        // Also ends the search for a frequency that compares with nothing.
        if (high - low <= 1)
            return low;
        const int middle = low + (high - low) / 2;
        if (m_rows[middle].frequency <= frequency && frequency < m_rows[middle + 1].frequency)
            return middle;
        if (m_rows[middle].frequency > frequency)
            high = middle;
        else
            low = middle;
    }
}

double CSxPFile::InterpolateAt(double frequency) const
{
    return InterpolateValueAt(frequency, [](const CSxPFileData& row) { return row.m[0]; });
}

double CSxPFile::InterpolateValueAt(double frequency, double (*value)(const CSxPFileData&)) const
{
    const int i = FindRow(frequency);
    if (i < 0)
        return 0.0;
    const CSxPFileData& first = m_rows[i];
    if (i == GetRowCount() - 1)
        return value(first);
    const CSxPFileData& second = m_rows[i + 1];
    const double span = second.frequency - first.frequency;
    if (std::fabs(span) < kSameOffsetFrequency)
        return (value(first) + value(second)) / 2.0;
    // Below the first row its value holds: nothing is extrapolated.
    const double share = std::max(0.0, (frequency - first.frequency) / span);
    return value(first) + (value(second) - value(first)) * share;
}

void CSxPFile::InterpolatePairAt(double frequency, double& magnitude, double& angle) const
{
    const int i = FindRow(frequency);
    if (i < 0)
    {
        magnitude = 1.0;
        angle = 0.0;
        return;
    }
    const CSxPFileData& first = m_rows[i];
    const double span = i + 1 < GetRowCount() ? m_rows[i + 1].frequency - first.frequency : 0.0;
    if (i == GetRowCount() - 1 || std::fabs(span) < kSamePairFrequency)
    {
        magnitude = first.m[0];
        angle = NormalizedAngle(first.a[0]);
        return;
    }
    const CSxPFileData& second = m_rows[i + 1];
    // Below the first row its pair holds, as beyond the last.
    const double share = std::max(0.0, (frequency - first.frequency) / span);
    magnitude = first.m[0] + (second.m[0] - first.m[0]) * share;
    // The short way round: 359 to 1 passes 0, not 180.
    const double turn = std::remainder(second.a[0] - first.a[0], 360.0);
    angle = NormalizedAngle(first.a[0] + turn * share);
}

bool CSxPFile::CoversFrequency(double frequency) const
{
    return !m_rows.empty() && frequency >= m_rows.front().frequency - kFrequencyTolerance &&
           frequency <= m_rows.back().frequency + kFrequencyTolerance;
}

bool CSxPFile::GetFileStamp(const wxString& fileName, SFileStamp& stamp)
{
    return ReadFileStamp(fileName, stamp);
}

SFileStamp CSxPFile::GetKeptFileStamp() const
{
    std::lock_guard<std::mutex> lock(m_stampLock);
    return m_stamp;
}

void CSxPFile::KeepFileStamp(const SFileStamp& stamp)
{
    std::lock_guard<std::mutex> lock(m_stampLock);
    m_stamp = stamp;
}

bool CSxPFile::HasChanged()
{
    SFileStamp now;
    if (!GetFileStamp(m_fileName, now))
        return false;
    std::lock_guard<std::mutex> lock(m_stampLock);
    if (now == m_stamp)
        return false;
    m_stamp = now;
    return true;
}

bool CSxPFile::ChangedSinceRead() const
{
    SFileStamp now;
    if (!GetFileStamp(m_fileName, now))
        return false;
    std::lock_guard<std::mutex> lock(m_stampLock);
    return !(now == m_readStamp);
}

wxString SxPLoadErrorText(int code, const wxString& fileName, int systemError)
{
    const wxString quoted = wxT("'") + fileName + wxT("'");
    if (code > SXP_ERROR_SYNTAX_BASE)
        return wxString::Format(wxT("Syntax error in line %d of file "), code - SXP_ERROR_SYNTAX_BASE) +
               quoted;
    switch (code)
    {
    case SXP_ERROR_EXTENSION:
        return wxT("Invalid file extension on file ") + quoted;
    case SXP_ERROR_NO_ENTRIES:
        return wxT("No valid entries in file ") + quoted;
    case SXP_ERROR_OPTION_LINE:
        return wxT("Invalid option line(s) in file ") + quoted;
    case SXP_ERROR_MEMORY:
        return wxT("Cannot allocate memory for contents of file ") + quoted;
    case SXP_ERROR_TOO_LARGE:
        return wxT("File ") + quoted +
               wxString::Format(wxT(" is larger than a correction file may be (at most %u MB)"),
                                static_cast<unsigned>(CSxPFile::MaxFileSize / (1024u * 1024u)));
    case SXP_ERROR_TOO_MANY_ROWS:
        return wxT("File ") + quoted +
               wxString::Format(wxT(" has more rows than a correction file may have (at most %u)"),
                                static_cast<unsigned>(CSxPFile::MaxRowCount));
    case SXP_ERROR_FOLDER:
        return quoted + wxT(" is a folder, not a file");
    case SXP_ERROR_ONE_PORT_OFFSET:
        return wxT("File ") + quoted +
               wxT(" is a one-port file: it holds no transmission, so it cannot give an offset.\n"
                   "Use a two-port file (s2p) or an offset table (txt); a one-port file serves as a "
                   "gamma file.");
    case SXP_ERROR_UNREADABLE:
        return wxT("Cannot read file ") + quoted + wxT(" (") +
               wxSysErrorMsgStr(static_cast<unsigned long>(systemError != 0 ? systemError : EIO)) + wxT(")");
    default:
        return wxT("Cannot process file ") + quoted;
    }
}

void PolarToCartesian(double magnitude, double angle, double* real, double* imaginary)
{
    const double radians = angle / kDegreesPerRadian;
    if (real)
        *real = magnitude * std::cos(radians);
    if (imaginary)
        *imaginary = magnitude * std::sin(radians);
}

void CartesianToPolar(double real, double imaginary, double* magnitude, double* angle)
{
    if (magnitude)
        *magnitude = std::hypot(real, imaginary);
    if (!angle)
        return;
    if (std::fabs(real) < kTinyCartesian && std::fabs(imaginary) < kTinyCartesian)
    {
        *angle = 0.0;
        return;
    }
    double degrees =
        std::fabs(real) <= kTinyCartesian ? 90.0 : std::atan(std::fabs(imaginary / real)) * kDegreesPerRadian;
    if (real < 0.0)
        degrees = imaginary >= 0.0 ? 180.0 - degrees : 180.0 + degrees;
    else if (imaginary < 0.0)
        degrees = 360.0 - degrees;
    // 360 less an angle too small to show is 0.
    *angle = degrees >= 360.0 ? 0.0 : degrees;
}
