#include "SxPFile.h"

#include "NumberText.h"
#include "OutsideFile.h"
#include "TouchstoneOptionLine.h"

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

// The line without a comment ('!' onwards) and the blanks around it.
SText WithoutComment(SText line)
{
    if (const char* comment = static_cast<const char*>(std::memchr(line.begin, '!', line.length)))
        line.length = static_cast<size_t>(comment - line.begin);
    return TrimBlanks(line);
}

// Whether the line before its comment begins with count tokens (1 to 9)
// that each read as a finite number; exact: and has no other token.
bool HoldsNumbers(SText line, size_t count, bool exact)
{
    constexpr size_t kMostNumbers = 9;
    SText tokens[kMostNumbers + 1];
    count = std::min(count, kMostNumbers);
    const size_t found = SplitTokens(WithoutComment(line), tokens, count + 1);
    if (found < count || (exact && found != count))
        return false;
    double number = 0.0;
    for (size_t t = 0; t < count; ++t)
    {
        if (!ReadFiniteNumber(tokens[t], number))
            return false;
    }
    return true;
}

// A row of a two-port file's noise block: frequency, minimum noise figure,
// the magnitude and angle of the optimum source reflection and the
// effective noise resistance, and nothing else but a comment.
bool IsNoiseRow(SText line)
{
    return HoldsNumbers(line, 5, true);
}

// A row of the frequency and the first valuesPerRow of the values that
// follow it.
CSxPFileData RowOfNumbers(const double* numbers, int valuesPerRow)
{
    CSxPFileData row;
    row.frequency = numbers[0];
    for (int n = 0; n < valuesPerRow; ++n)
    {
        if (n % 2 == 0)
            row.m[n / 2] = numbers[1 + n];
        else
            row.a[n / 2] = numbers[1 + n];
    }
    return row;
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
    row = RowOfNumbers(numbers, valuesPerRow);
    return true;
}

// A network row of a Touchstone file without keywords holds the frequency
// and a pair for every parameter of its ports (3 numbers in a one-port
// file, 9 in a two-port one), each a finite number, whatever part of the
// row its user reads.
bool HoldsEveryParameter(SText line, bool twoPort)
{
    return HoldsNumbers(line, twoPort ? 9 : 3, false);
}

// Up to six tokens of the line before its comment: a two-port file's
// network row has nine numbers, a noise row five.
size_t CountTokensUpToSix(SText line)
{
    SText tokens[6];
    return SplitTokens(WithoutComment(line), tokens, 6);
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

// Where and why a file is refused for its form.
struct SRefusal
{
    int line = 0;
    std::string reason;
};

// The content's lines one by one: each without its line end, and its
// number. A line ends at LF, CR LF or a lone CR (files of old Macs).
class CLineWalk
{
public:
    explicit CLineWalk(const std::string& content) : m_content(content) {}

    bool Next(SText& line, int& number)
    {
        if (m_position >= m_content.size())
            return false;
        const size_t end = std::min(m_content.find_first_of("\r\n", m_position), m_content.size());
        line = SText{m_content.data() + m_position, end - m_position};
        m_position = end + 1;
        if (end + 1 < m_content.size() && m_content[end] == '\r' && m_content[end + 1] == '\n')
            ++m_position;
        number = ++m_number;
        return true;
    }

private:
    const std::string& m_content;
    size_t m_position = 0;
    int m_number = 0;
};

// The option lines of a file. The first one counts, as the format has it,
// but a line of the long-standing form (unit, parameter, format, R and
// impedance in this order) counts before the others: files have always
// been read so. Lines that cannot be read are passed over when another one
// can.
class COptionLines
{
public:
    void Add(SText line, int number)
    {
        STouchstoneOptions read;
        std::string reason;
        if (!ReadTouchstoneOptionLine(std::string(line.begin + 1, line.length - 1), read, reason))
        {
            if (m_firstInvalid.line == 0)
                m_firstInvalid = SRefusal{number, "invalid option line: " + reason};
            return;
        }
        ++m_validCount;
        if (m_line == 0 || (read.fixedOrder && !m_options.fixedOrder))
        {
            m_options = read;
            m_line = number;
        }
    }

    int ValidCount() const { return m_validCount; }
    bool AnyLine() const { return m_line != 0 || m_firstInvalid.line != 0; }
    // The line that counts: 0 when none.
    int Line() const { return m_line; }
    const STouchstoneOptions& Options() const { return m_options; }
    const SRefusal& FirstInvalid() const { return m_firstInvalid; }

private:
    STouchstoneOptions m_options;
    int m_line = 0;
    int m_validCount = 0;
    SRefusal m_firstInvalid;
};

// True when the first line that is neither empty nor a comment is a
// keyword: a file of Touchstone 2.0 begins with [Version].
bool BeginsWithKeyword(const std::string& content)
{
    CLineWalk walk(content);
    SText line;
    int number = 0;
    while (walk.Next(line, number))
    {
        line = TrimBlanks(line);
        if (!line.empty() && line.front() != '!')
            return line.front() == '[';
    }
    return false;
}

std::string LowerCase(SText text)
{
    std::string lower(text.begin, text.length);
    for (char& c : lower)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// A whole number from 1 to limit as the only token of the text.
bool ReadKeywordCount(SText text, double limit, long& count)
{
    SText tokens[2];
    double number = 0.0;
    if (SplitTokens(text, tokens, 2) != 1 || !ReadFiniteNumber(tokens[0], number) || number < 1.0 ||
        number > limit || number != std::floor(number))
        return false;
    count = static_cast<long>(number);
    return true;
}

// Reads the lines of a Touchstone 2.0 file: its keywords, and the rows of
// its [Network Data] in the order the two-port rows of older files have
// (S11, S21, S12, S22), so that each use finds S21 where it always has. One-
// and two-port files of S-parameters are read, as a full matrix or, for a
// symmetric network, its lower or upper half; the rest is refused with the
// line and the reason.
class CVersion2Reader
{
public:
    CVersion2Reader(int valuesPerRow, int filePorts, std::vector<CSxPFileData>& rows,
                    std::vector<int>& rowLines, COptionLines& optionLines, SRefusal& refusal)
        : m_valuesPerRow(valuesPerRow), m_filePorts(filePorts), m_rows(rows), m_rowLines(rowLines),
          m_optionLines(optionLines), m_refusal(refusal)
    {
    }

    int Read(const std::string& content)
    {
        CLineWalk walk(content);
        SText line;
        int number = 0;
        while (walk.Next(line, number))
        {
            line = WithoutComment(TrimBlanks(line));
            if (line.empty())
                continue;
            int result = 0;
            if (line.front() == '[')
            {
                result = Keyword(line, number);
                if (result == 0 && m_ended)
                    break;
            }
            else if (line.front() == '#')
            {
                m_optionLines.Add(line, number);
            }
            else
            {
                result = Numbers(line, number);
            }
            if (result != 0)
                return result;
        }
        if (!m_pending.empty())
            return SXP_ERROR_SYNTAX_BASE + m_pendingLine;
        if (m_referencesWanted > 0)
            return Refuse(m_referenceLine, "[Reference] gives fewer impedances than the file has ports");
        if (m_networkLine != 0 && m_rows.size() != static_cast<size_t>(m_frequencies))
            return Refuse(m_frequenciesLine, "[Number of Frequencies] is " + std::to_string(m_frequencies) +
                                                 ", but [Network Data] holds " +
                                                 std::to_string(m_rows.size()));
        return 0;
    }

    bool ReferenceGiven() const { return m_referenceGiven; }
    double Reference() const { return m_reference; }

private:
    enum class ESection
    {
        Header,
        Information,
        Network,
        Noise
    };
    enum class EMatrix
    {
        Full,
        Lower,
        Upper
    };

    int Refuse(int line, const std::string& reason)
    {
        m_refusal = SRefusal{line, reason};
        return SXP_ERROR_UNREAD_FORM;
    }

    int Keyword(SText line, int number)
    {
        const char* close = static_cast<const char*>(std::memchr(line.begin, ']', line.length));
        if (!close)
            return Refuse(number, "a keyword without its closing ']'");
        const SText name{line.begin + 1, static_cast<size_t>(close - line.begin - 1)};
        const std::string keyword = LowerCase(TrimBlanks(name));
        const SText argument =
            TrimBlanks(SText{close + 1, static_cast<size_t>(line.begin + line.length - close - 1)});
        const std::string written = "[" + std::string(name.begin, name.length) + "]";

        if (m_section == ESection::Information && keyword != "end information")
            return 0;
        if (!m_pending.empty())
            return SXP_ERROR_SYNTAX_BASE + m_pendingLine;
        if (m_referencesWanted > 0)
            return Refuse(m_referenceLine, "[Reference] gives fewer impedances than the file has ports");
        if (!m_versionSeen && keyword != "version")
            return Refuse(number, written + " before [Version]: a Touchstone 2.0 file begins with [Version]");

        if (keyword == "version")
        {
            double version = 0.0;
            SText token;
            if (SplitTokens(argument, &token, 1) != 1 || !ReadFiniteNumber(token, version) || version != 2.0)
                return Refuse(number, "Touchstone version '" + std::string(argument.begin, argument.length) +
                                          "' is not read (version 2.0 and files without [Version] are)");
            m_versionSeen = true;
        }
        else if (keyword == "number of ports")
        {
            if (!ReadKeywordCount(argument, 1e6, m_ports))
                return Refuse(number, written + " is no number of ports");
            if (m_ports != m_filePorts)
                return Refuse(number, "the file has " + std::to_string(m_ports) + " ports; an ." +
                                          (m_filePorts == 2 ? "s2p file has 2" : "s1p file has 1"));
        }
        else if (keyword == "two-port data order")
        {
            const std::string order = LowerCase(argument);
            if (order != "12_21" && order != "21_12")
                return Refuse(number, "[Two-Port Data Order] must be 12_21 or 21_12");
            m_order12First = order == "12_21";
            m_orderGiven = true;
        }
        else if (keyword == "number of frequencies")
        {
            if (!ReadKeywordCount(argument, static_cast<double>(CSxPFile::MaxRowCount), m_frequencies))
                return Refuse(number, written + " is no number of frequencies (1 to " +
                                          std::to_string(CSxPFile::MaxRowCount) + ")");
            m_frequenciesLine = number;
        }
        else if (keyword == "number of noise frequencies")
        {
        }
        else if (keyword == "reference")
        {
            if (m_ports == 0)
                return Refuse(number, "[Reference] before [Number of Ports]");
            m_referencesWanted = m_ports;
            m_referenceLine = number;
            if (!argument.empty())
                return Numbers(argument, number);
        }
        else if (keyword == "matrix format")
        {
            const std::string matrix = LowerCase(argument);
            if (matrix == "full")
                m_matrix = EMatrix::Full;
            else if (matrix == "lower")
                m_matrix = EMatrix::Lower;
            else if (matrix == "upper")
                m_matrix = EMatrix::Upper;
            else
                return Refuse(number, "[Matrix Format] must be Full, Lower or Upper");
        }
        else if (keyword == "mixed-mode order")
        {
            return Refuse(number, "mixed-mode parameters ([Mixed-Mode Order]) are not read");
        }
        else if (keyword == "begin information")
        {
            m_section = ESection::Information;
        }
        else if (keyword == "end information")
        {
            m_section = ESection::Header;
        }
        else if (keyword == "network data")
        {
            if (m_ports == 0 || m_frequenciesLine == 0)
                return Refuse(number, "[Network Data] before [Number of Ports] and [Number of Frequencies]");
            if (m_ports == 2 && m_matrix == EMatrix::Full && !m_orderGiven)
                return Refuse(number, "[Network Data] of a two-port file before its [Two-Port Data Order]");
            const long entries = m_matrix == EMatrix::Full ? m_ports * m_ports : m_ports * (m_ports + 1) / 2;
            m_perFrequency = 1 + 2 * static_cast<size_t>(entries);
            m_section = ESection::Network;
            m_networkLine = number;
        }
        else if (keyword == "noise data")
        {
            m_section = ESection::Noise;
        }
        else if (keyword == "end")
        {
            m_ended = true;
        }
        else
        {
            return Refuse(number, "the keyword " + written + " is not read");
        }
        return 0;
    }

    // Numbers of a [Reference] or of [Network Data]; those of [Noise Data]
    // are not needed.
    int Numbers(SText line, int number)
    {
        if (m_referencesWanted == 0 && m_section != ESection::Network)
        {
            if (m_section == ESection::Header)
                return Refuse(number, "data outside [Network Data]");
            return 0;
        }
        size_t i = 0;
        for (;;)
        {
            SText token;
            const SText rest{line.begin + i, line.length - i};
            if (SplitTokens(rest, &token, 1) != 1)
                return 0;
            i = static_cast<size_t>(token.begin + token.length - line.begin);
            double value = 0.0;
            if (!ReadFiniteNumber(token, value))
                return SXP_ERROR_SYNTAX_BASE + number;
            if (m_referencesWanted > 0)
            {
                if (!m_referenceGiven)
                    m_reference = value;
                m_referenceGiven = true;
                --m_referencesWanted;
                continue;
            }
            if (m_section != ESection::Network)
                return SXP_ERROR_SYNTAX_BASE + number;
            if (m_pending.empty())
                m_pendingLine = number;
            m_pending.push_back(value);
            if (m_pending.size() == m_perFrequency)
            {
                const int result = AddRow();
                if (result != 0)
                    return result;
            }
        }
    }

    // The pending numbers as a row: a two-port row's pairs in the order
    // S11, S21, S12, S22.
    int AddRow()
    {
        double numbers[1 + CSxPFile::MaxValuesPerRow] = {};
        numbers[0] = m_pending[0];
        int values = 2;
        auto copyPair = [&](size_t to, size_t from)
        {
            numbers[1 + 2 * to] = m_pending[1 + 2 * from];
            numbers[2 + 2 * to] = m_pending[2 + 2 * from];
        };
        copyPair(0, 0);
        if (m_ports == 2)
        {
            values = 8;
            if (m_matrix == EMatrix::Full)
            {
                copyPair(1, m_order12First ? 2 : 1);
                copyPair(2, m_order12First ? 1 : 2);
                copyPair(3, 3);
            }
            else
            {
                // Lower: S11 S21 S22; upper: S11 S12 S22; the network is
                // symmetric, so S12 and S21 are one.
                copyPair(1, 1);
                copyPair(2, 1);
                copyPair(3, 2);
            }
        }
        const int line = m_pendingLine;
        m_pending.clear();
        if (m_valuesPerRow > values)
            return SXP_ERROR_SYNTAX_BASE + line;
        if (m_rows.size() == CSxPFile::MaxRowCount)
            return SXP_ERROR_TOO_MANY_ROWS;
        m_rows.push_back(RowOfNumbers(numbers, m_valuesPerRow));
        m_rowLines.push_back(line);
        return 0;
    }

    const int m_valuesPerRow;
    const long m_filePorts;
    std::vector<CSxPFileData>& m_rows;
    std::vector<int>& m_rowLines;
    COptionLines& m_optionLines;
    SRefusal& m_refusal;

    ESection m_section = ESection::Header;
    EMatrix m_matrix = EMatrix::Full;
    bool m_versionSeen = false;
    bool m_ended = false;
    long m_ports = 0;
    bool m_orderGiven = false;
    bool m_order12First = false;
    long m_frequencies = 0;
    int m_frequenciesLine = 0;
    int m_networkLine = 0;
    size_t m_perFrequency = 0;
    std::vector<double> m_pending;
    int m_pendingLine = 0;
    long m_referencesWanted = 0;
    int m_referenceLine = 0;
    bool m_referenceGiven = false;
    double m_reference = 50.0;
};
} // namespace

CSxPFile::CSxPFile(int valuesPerRow, const wxString& fileName)
    : m_valuesPerRow(std::clamp(valuesPerRow, 1, MaxValuesPerRow)), m_fileName(fileName)
{
}

int CSxPFile::Load()
{
    m_readError = 0;
    m_refusedLine = 0;
    m_refusalReason.clear();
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
    m_refusedLine = 0;
    m_refusalReason.clear();
    if (KindOfName(m_fileName) == EFileKind::Unknown)
        return SXP_ERROR_EXTENSION;
    if (size > MaxFileSize)
        return SXP_ERROR_TOO_LARGE;
    const int result = LoadLines(content, size);
    if (result != 0)
        ResetContent();
    return result;
}

namespace
{
// Reads the lines of an offset table or of a Touchstone file without
// keywords.
int ReadVersion1Lines(const std::string& content, bool touchstone, bool twoPort, int valuesPerRow,
                      std::vector<CSxPFileData>& rows, std::vector<int>& rowLines, COptionLines& optionLines,
                      SRefusal& refusal)
{
    // A two-port file may end with a noise block. It starts at the first
    // row whose frequency lies below the row before it, or equals it in a
    // row of five numbers after network rows of more: its rows are not
    // S-parameters, but each must still be a row of five numbers.
    bool inNoiseBlock = false;
    size_t lastRowTokens = 0;

    CLineWalk walk(content);
    SText line;
    int lineNumber = 0;
    while (walk.Next(line, lineNumber))
    {
        // A line of blanks is an empty line; a comment may be indented.
        line = TrimBlanks(line);
        if (line.empty() || line.front() == '!')
            continue;
        if (line.front() == '#')
        {
            if (touchstone)
                optionLines.Add(line, lineNumber);
            continue;
        }
        if (touchstone && line.front() == '[')
        {
            const char* close = static_cast<const char*>(std::memchr(line.begin, ']', line.length));
            const size_t length = close ? static_cast<size_t>(close - line.begin) + 1 : line.length;
            refusal = SRefusal{lineNumber, "the keyword " + std::string(line.begin, length) +
                                               " in a file that does not begin with [Version]"};
            return SXP_ERROR_UNREAD_FORM;
        }
        double frequency = 0.0;
        if (twoPort && !inNoiseBlock && !rows.empty() && ReadRowFrequency(line, frequency))
        {
            const double last = rows.back().frequency;
            inNoiseBlock = frequency < last || (frequency == last && lastRowTokens > 5 && IsNoiseRow(line));
        }
        if (inNoiseBlock)
        {
            if (!IsNoiseRow(line))
                return SXP_ERROR_SYNTAX_BASE + lineNumber;
            continue;
        }
        CSxPFileData row;
        if (!ParseDataLine(line, valuesPerRow, row) || (touchstone && !HoldsEveryParameter(line, twoPort)))
            return SXP_ERROR_SYNTAX_BASE + lineNumber;
        if (rows.size() == CSxPFile::MaxRowCount)
            return SXP_ERROR_TOO_MANY_ROWS;
        rows.push_back(row);
        rowLines.push_back(lineNumber);
        if (twoPort)
            lastRowTokens = CountTokensUpToSix(line);
    }
    return 0;
}
} // namespace

int CSxPFile::LoadLines(const char* rawContent, size_t rawSize)
{
    const bool touchstone = KindOfName(m_fileName) == EFileKind::Touchstone;
    const std::string content = DecodedContent(rawContent, rawSize);

    // The rows as written, with the line each came from; the option line
    // may follow the data, so units and format are applied after it.
    std::vector<int> rowLines;
    try
    {
        const size_t newlines = static_cast<size_t>(
            std::count_if(content.begin(), content.end(), [](char c) { return c == '\n' || c == '\r'; }));
        const size_t rowBound = std::min(newlines + 1, MaxRowCount);
        m_rows.reserve(rowBound);
        rowLines.reserve(rowBound);
    }
    catch (const std::bad_alloc&)
    {
        return SXP_ERROR_MEMORY;
    }

    COptionLines optionLines;
    SRefusal refusal;
    int result = 0;
    bool referenceGiven = false;
    double reference = 50.0;
    if (touchstone && BeginsWithKeyword(content))
    {
        CVersion2Reader reader(m_valuesPerRow, IsTwoPortName(m_fileName) ? 2 : 1, m_rows, rowLines,
                               optionLines, refusal);
        result = reader.Read(content);
        referenceGiven = reader.ReferenceGiven();
        reference = reader.Reference();
    }
    else
    {
        result = ReadVersion1Lines(content, touchstone, touchstone && IsTwoPortName(m_fileName),
                                   m_valuesPerRow, m_rows, rowLines, optionLines, refusal);
    }
    if (result == SXP_ERROR_UNREAD_FORM)
    {
        m_refusedLine = refusal.line;
        m_refusalReason = refusal.reason;
    }
    if (result != 0)
        return result;

    if (touchstone)
    {
        const STouchstoneOptions& option = optionLines.Options();
        m_frequencyMultiplier = option.multiplier;
        m_parameterKind = option.kind;
        m_dataFormat = option.format;
        m_referenceImpedance = referenceGiven ? reference : option.impedance;
        m_optionLineCount = optionLines.ValidCount();
    }
    else
    {
        m_frequencyMultiplier = 1.0;
        m_parameterKind = SXP_PARAMETER_OFFSET_TABLE;
        m_dataFormat = SXP_FORMAT_OFFSET_TABLE;
        m_optionLineCount = 1;
    }
    if (m_rows.empty())
        return SXP_ERROR_NO_ENTRIES;
    if (touchstone && optionLines.Line() == 0)
    {
        if (!optionLines.AnyLine())
            return SXP_ERROR_OPTION_LINE;
        m_refusedLine = optionLines.FirstInvalid().line;
        m_refusalReason = optionLines.FirstInvalid().reason;
        return SXP_ERROR_UNREAD_FORM;
    }
    // An offset or a gamma is read from S-parameters; Z21 or Y11 read as
    // S21 or S11 would give plainly wrong values.
    if (m_parameterKind != SXP_PARAMETER_S && m_parameterKind != SXP_PARAMETER_OFFSET_TABLE)
    {
        m_refusedLine = optionLines.Line();
        m_refusalReason = std::string("the option line gives ") + TouchstoneParameterLetter(m_parameterKind) +
                          "-parameters; only S-parameters give an offset or a gamma";
        return SXP_ERROR_UNREAD_FORM;
    }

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
    m_refusedLine = 0;
    m_refusalReason.clear();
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

size_t CSxPFile::EndOfRowsAt(size_t row) const
{
    return static_cast<size_t>(
        std::upper_bound(m_rows.begin() + static_cast<std::ptrdiff_t>(row), m_rows.end(), m_rows[row].frequency,
                         [](double f, const CSxPFileData& each)
                         { return each.frequency - f >= kSameOffsetFrequency; }) -
        m_rows.begin());
}

double CSxPFile::InterpolateValueAt(double frequency, double (*value)(const CSxPFileData&)) const
{
    const int i = FindRow(frequency);
    if (i < 0)
        return 0.0;
    // Rows of one frequency count as one point: the mean of all of them,
    // approached from either side.
    const double here = m_rows[i].frequency;
    const auto begin = static_cast<size_t>(
        std::lower_bound(m_rows.begin(), m_rows.begin() + i + 1, here,
                         [](const CSxPFileData& each, double f) { return f - each.frequency >= kSameOffsetFrequency; }) -
        m_rows.begin());
    const size_t end = EndOfRowsAt(begin);
    const auto mean = [this, value](size_t from, size_t to)
    {
        double sum = 0.0;
        for (size_t r = from; r < to; ++r)
            sum += value(m_rows[r]);
        return sum / static_cast<double>(to - from);
    };
    const double first = mean(begin, end);
    if (end == m_rows.size())
        return first;
    const double second = mean(end, EndOfRowsAt(end));
    const double span = m_rows[end].frequency - here;
    // Below the first row its value holds: nothing is extrapolated.
    const double share = std::min(1.0, std::max(0.0, (frequency - here) / span));
    return first + (second - first) * share;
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
    case SXP_ERROR_UNREAD_FORM:
        return wxT("Cannot read file ") + quoted + wxT(": its form is not read");
    case SXP_ERROR_UNREADABLE:
        return wxT("Cannot read file ") + quoted + wxT(" (") +
               wxSysErrorMsgStr(static_cast<unsigned long>(systemError != 0 ? systemError : EIO)) + wxT(")");
    default:
        return wxT("Cannot process file ") + quoted;
    }
}

wxString SxPLoadErrorText(const CSxPFile& file, int code)
{
    if (code == SXP_ERROR_UNREAD_FORM && file.GetRefusedLine() > 0)
        return wxString::Format(wxT("Cannot read line %d of file "), file.GetRefusedLine()) + wxT("'") +
               file.GetFileName() + wxT("': ") + wxString::FromUTF8(file.GetRefusalReason());
    return SxPLoadErrorText(code, file.GetFileName(), file.GetReadError());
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
