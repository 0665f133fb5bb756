#include "production-database/XmlResultFile.h"

#include "file-services/UnicodeFile.h"

#include <cerrno>
#include <climits>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using View = std::wstring_view;

// A refusal of the file, with its reason.
struct Refused {
    CString reason;
};

// The text between "<name>" and the next "</name>" of the line; none when either is missing.
std::optional<View> ElementValue(View line, View name) {
    const std::wstring open = L"<" + std::wstring(name) + L">";
    const std::wstring close = L"</" + std::wstring(name) + L">";
    const size_t start = line.find(open);
    if (start == View::npos)
        return std::nullopt;
    const size_t from = start + open.size();
    const size_t end = line.find(close, from);
    if (end == View::npos)
        return std::nullopt;
    return line.substr(from, end - from);
}

CString Checked(View value, View what, int lineNumber) {
    if (value.size() > size_t(CXmlResultFile::kMaxValue)) {
        CString reason;
        reason.Format(L"line %d: the value of \"%.*s\" has %zu characters, more than %d", lineNumber, int(what.size()),
                      what.data(), value.size(), CXmlResultFile::kMaxValue);
        throw Refused{reason};
    }
    return CString(std::wstring(value).c_str());
}

// The quoted values that follow the pattern on the line, at most `most`; none when the pattern
// is missing.
std::optional<std::vector<View>> QuotedValues(View line, View pattern, size_t most) {
    const size_t start = line.find(pattern);
    if (start == View::npos)
        return std::nullopt;
    std::vector<View> values;
    size_t at = start + pattern.size();
    while (values.size() < most) {
        const size_t open = line.find(L'"', at);
        if (open == View::npos)
            break;
        const size_t close = line.find(L'"', open + 1);
        if (close == View::npos)
            break;
        values.push_back(line.substr(open + 1, close - open - 1));
        at = close + 1;
    }
    return values;
}

// The leading decimal digits with an optional sign (none give 0); a number beyond 32 bits
// refuses the file.
long Integer(View text, View what, int lineNumber) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-'))
        negative = text[i++] == L'-';
    long long value = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        value = value * 10 + (text[i] - L'0');
        if (value > 2147483648LL)
            break;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX || value < INT32_MIN) {
        CString reason;
        reason.Format(L"line %d: the number \"%.*s\" of \"%.*s\" is out of range", lineNumber,
                      int(std::min<size_t>(text.size(), 40)), text.data(), int(what.size()), what.data());
        throw Refused{reason};
    }
    return long(value);
}

// Three integers of a "<Date " or "<Time " line.
void Triple(const std::vector<View>& values, View what, int lineNumber, long (&out)[3]) {
    if (values.size() < 3) {
        CString reason;
        reason.Format(L"line %d: \"%.*s\" with %zu values instead of three", lineNumber, int(what.size()), what.data(),
                      values.size());
        throw Refused{reason};
    }
    for (int i = 0; i < 3; ++i)
        out[i] = Integer(values[size_t(i)], what, lineNumber);
}

// The local time of the date and time, when the local calendar holds it.
std::optional<CTime> LocalTime(const long (&date)[3], const long (&time)[3]) {
    const long day = date[0], month = date[1], year = date[2];
    const long hour = time[0], minute = time[1], second = time[2];
    if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    std::tm parts{};
    parts.tm_year = int(year - 1900);
    parts.tm_mon = int(month - 1);
    parts.tm_mday = int(day);
    parts.tm_hour = int(hour);
    parts.tm_min = int(minute);
    parts.tm_sec = int(second);
    parts.tm_isdst = -1;
    errno = 0;
    const std::time_t stamp = std::mktime(&parts);
    if (stamp == std::time_t(-1) && errno != 0)
        return std::nullopt;
    // 31 April or a time skipped when summer time begins come back as another day or hour.
    if (parts.tm_year != int(year - 1900) || parts.tm_mon != int(month - 1) || parts.tm_mday != int(day) ||
        parts.tm_hour != int(hour) || parts.tm_min != int(minute) || parts.tm_sec != int(second))
        return std::nullopt;
    return CTime(stamp);
}

// The next line of the file; false at its end. A line longer than the limit refuses the file.
bool NextLine(CUnicodeFile& file, CString& line, int& lineNumber) {
    file.ClearLineOverflow();
    if (!file.ReadNextLine(line))
        return false;
    ++lineNumber;
    if (file.LineOverflow() || line.GetLength() > CXmlResultFile::kMaxLine) {
        CString reason;
        reason.Format(L"line %d has more than %d characters", lineNumber, CXmlResultFile::kMaxLine);
        throw Refused{reason};
    }
    return true;
}

}  // namespace

void CXmlCandidate::Clear() {
    // The time stamp stays: a file is only valid with a time stamp of its own.
    valid = false;
    serial.Empty();
    type.Empty();
    bench.Empty();
    testKind = -1;
    productKind = -1;
}

void CXmlTestResult::Clear() {
    present = false;
    resultCode = 2;
    errors.clear();
    position = -1;
    positionCode = -1;
}

bool CXmlResultFile::Read(const CString& path, CXmlCandidate& candidate, CXmlTestResult& result, CString& reason) {
    candidate.Clear();
    result.Clear();
    reason.Empty();
    CUnicodeFile file;
    try {
        if (!file.OpenForRead(path.GetString(), false)) {
            reason = L"the file cannot be opened";
            return false;
        }
        long date[3] = {};
        long time[3] = {};
        bool haveDate = false;
        bool haveTime = false;
        CString text;
        int lineNumber = 0;
        while (NextLine(file, text, lineNumber)) {
            const View line(text.GetString(), size_t(text.GetLength()));
            if (auto value = ElementValue(line, L"Serial")) {
                candidate.serial = Checked(*value, L"Serial", lineNumber);
            } else if (auto value = ElementValue(line, L"Type")) {
                candidate.type = Checked(*value, L"Type", lineNumber);
            } else if (auto value = ElementValue(line, L"TestStand")) {
                candidate.bench = Checked(*value, L"TestStand", lineNumber);
            } else if (auto values = QuotedValues(line, L"<Date ", 3)) {
                Triple(*values, L"Date", lineNumber, date);
                haveDate = true;
            } else if (auto values = QuotedValues(line, L"<Time ", 3)) {
                Triple(*values, L"Time", lineNumber, time);
                haveTime = true;
            } else if (auto value = ElementValue(line, L"TestKind")) {
                candidate.testKind =
                    Integer(Checked(*value, L"TestKind", lineNumber).GetString(), L"TestKind", lineNumber);
            } else if (auto value = ElementValue(line, L"CandidateProdType")) {
                const CString kind = Checked(*value, L"CandidateProdType", lineNumber);
                candidate.productKind = kind.Left(1) == L"N" ? 1 : kind.Left(1) == L"R" ? 2 : -1;
            } else if (auto value = ElementValue(line, L"ResultCode")) {
                result.resultCode =
                    Integer(Checked(*value, L"ResultCode", lineNumber).GetString(), L"ResultCode", lineNumber);
                result.present = true;
            } else if (auto values = QuotedValues(line, L"<Error ", 3); values && !values->empty()) {
                CXmlError error;
                error.code = Integer((*values)[0], L"Error", lineNumber);
                if (values->size() >= 2) {
                    const CString kind = Checked((*values)[1], L"Error", lineNumber);
                    error.priority =
                        kind.Left(6) == L"Abrech" ? CXmlError::kAccountingPriority : CXmlError::kOrdinaryPriority;
                }
                std::optional<long> position;
                if (values->size() >= 3) {
                    const long at = Integer((*values)[2], L"Error", lineNumber);
                    if (at >= 0)
                        position = at;
                }
                if (position) {
                    result.position = *position;
                    result.positionCode = error.code;
                }
                // The error's text stands on the next line; an error on the last line is dropped.
                if (!NextLine(file, text, lineNumber))
                    break;
                const View next(text.GetString(), size_t(text.GetLength()));
                if (auto value = ElementValue(next, L"Text"))
                    error.text = Checked(*value, L"Text", lineNumber);
                result.errors.push_back(error);
            }
        }
        file.Close();
        if (!haveDate || !haveTime) {
            reason = !haveDate ? L"no \"<Date \" line" : L"no \"<Time \" line";
            return false;
        }
        const std::optional<CTime> stamp = LocalTime(date, time);
        if (!stamp) {
            reason.Format(L"the date %ld.%ld.%ld %ld:%ld:%ld does not exist", date[0], date[1], date[2], time[0],
                          time[1], time[2]);
            return false;
        }
        candidate.time = *stamp;
    } catch (Refused& refused) {
        file.Abort();
        reason = refused.reason;
        return false;
    } catch (CFileException* e) {
        e->Delete();
        file.Abort();
        reason = L"the file cannot be read";
        return false;
    }
    candidate.valid = !candidate.serial.IsEmpty() && !candidate.type.IsEmpty();
    if (!candidate.valid)
        reason = candidate.serial.IsEmpty() ? L"no \"Serial\"" : L"no \"Type\"";
    return candidate.valid;
}
