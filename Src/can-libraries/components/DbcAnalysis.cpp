// Reading DBC text and working out the byte extraction of its signals.

#include "can-libraries/components/DbcAnalysis.h"

#include "platform/core/CodePage.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <set>

namespace Brenlo::ZorCanLib::DbcXml {

namespace {

constexpr int kDataBytes = 8;
constexpr int kMaxSignalBits = 32;
constexpr uint32_t kExtendedFlag = 0x80000000u;
constexpr uint32_t kIdentifierMask = 0x1FFFFFFFu;

class Cursor {
public:
    explicit Cursor(std::string_view text) : m_text(text) {}
    void SkipBlanks() {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t' || m_text[m_pos] == '\r'))
            ++m_pos;
    }
    bool AtEnd() {
        SkipBlanks();
        return m_pos >= m_text.size();
    }
    bool Take(char c) {
        SkipBlanks();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    // A name: letters, digits and underscores.
    std::string_view Word() {
        SkipBlanks();
        size_t const start = m_pos;
        while (m_pos < m_text.size() &&
               (std::isalnum(static_cast<unsigned char>(m_text[m_pos])) != 0 || m_text[m_pos] == '_'))
            ++m_pos;
        return m_text.substr(start, m_pos - start);
    }
    bool Unsigned(uint64_t& value) {
        SkipBlanks();
        auto const [end, ec] = std::from_chars(m_text.data() + m_pos, m_text.data() + m_text.size(), value);
        if (ec != std::errc())
            return false;
        m_pos = static_cast<size_t>(end - m_text.data());
        return true;
    }
    bool Real(double& value) {
        SkipBlanks();
        char const* begin = m_text.data() + m_pos;
        if (m_pos < m_text.size() && m_text[m_pos] == '+')
            ++begin;
        auto const [end, ec] = std::from_chars(begin, m_text.data() + m_text.size(), value);
        if (ec != std::errc())
            return false;
        m_pos = static_cast<size_t>(end - m_text.data());
        return true;
    }
    bool Quoted(std::string& value) {
        if (!Take('"'))
            return false;
        size_t const start = m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] != '"')
            ++m_pos;
        if (m_pos >= m_text.size())
            return false;
        value.assign(m_text.substr(start, m_pos - start));
        ++m_pos;
        return true;
    }

private:
    std::string_view m_text;
    size_t m_pos = 0;
};

std::wstring Wide(std::string_view text) { return platform::Utf8ToWide(text); }

bool Fail(DbcError& error, int line, std::string reason) {
    error.line = line;
    error.reason = std::move(reason);
    return false;
}

bool ParseMessage(Cursor& in, DbcMessage& message, std::string& reason) {
    uint64_t id = 0;
    uint64_t length = 0;
    if (!in.Unsigned(id) || id > 0xFFFFFFFFu)
        return reason = "a message needs an identifier", false;
    std::string_view const name = in.Word();
    if (name.empty() || !in.Take(':'))
        return reason = "a message needs a name followed by ':'", false;
    if (!in.Unsigned(length))
        return reason = "a message needs a length", false;
    if (length > kDataBytes)
        return reason = "the message length is above 8", false;
    uint32_t const raw = static_cast<uint32_t>(id);
    message.canId = static_cast<int>((raw & kExtendedFlag) != 0 ? raw & kIdentifierMask : raw);
    message.name = Wide(name);
    message.length = static_cast<int>(length);
    return true;
}

bool ParseSignal(Cursor& in, DbcSignal& signal, std::string& reason) {
    std::string_view const name = in.Word();
    if (name.empty())
        return reason = "a signal needs a name", false;
    signal.name = Wide(name);
    if (!in.Take(':')) {
        std::string_view const mux = in.Word();
        if (mux == "M") {
            signal.isSwitch = true;
        } else if (mux.size() >= 2 && mux[0] == 'm') {
            if (mux.back() == 'M')
                return reason = "extended multiplexing is not supported", false;
            uint64_t value = 0;
            auto const [end, ec] = std::from_chars(mux.data() + 1, mux.data() + mux.size(), value);
            if (ec != std::errc() || end != mux.data() + mux.size() || value > 0x7FFFFFFF)
                return reason = "a bad multiplexer value", false;
            signal.muxNr = static_cast<int>(value);
        } else {
            return reason = "a signal needs ':' after its name", false;
        }
        if (!in.Take(':'))
            return reason = "a signal needs ':' after its name", false;
    }
    uint64_t start = 0;
    uint64_t size = 0;
    if (!in.Unsigned(start) || !in.Take('|') || !in.Unsigned(size) || !in.Take('@'))
        return reason = "a signal needs start bit|size@", false;
    if (in.Take('0'))
        signal.littleEndian = false;
    else if (in.Take('1'))
        signal.littleEndian = true;
    else
        return reason = "the byte order is neither 0 nor 1", false;
    if (in.Take('-'))
        signal.isSigned = true;
    else if (!in.Take('+'))
        return reason = "the sign is neither + nor -", false;
    if (!in.Take('(') || !in.Real(signal.factor) || !in.Take(',') || !in.Real(signal.offset) || !in.Take(')'))
        return reason = "a signal needs (factor,offset)", false;
    if (!in.Take('[') || !in.Real(signal.minimum) || !in.Take('|') || !in.Real(signal.maximum) || !in.Take(']'))
        return reason = "a signal needs [minimum|maximum]", false;
    std::string unit;
    if (!in.Quoted(unit))
        return reason = "a signal needs a quoted unit", false;
    signal.unit = Wide(unit);
    if (!std::isfinite(signal.factor) || !std::isfinite(signal.offset) || !std::isfinite(signal.minimum) ||
        !std::isfinite(signal.maximum))
        return reason = "factor, offset and range must be finite", false;
    if (start > 63)
        return reason = "the start bit is above 63", false;
    if (size < 1 || size > kMaxSignalBits)
        return reason = "the signal size is not from 1 to 32 bits", false;
    signal.startBit = static_cast<int>(start);
    signal.size = static_cast<int>(size);
    std::optional<Extraction> const extraction = ExtractionOf(signal.startBit, signal.size, signal.littleEndian);
    if (!extraction)
        return reason = "the signal does not lie within 8 data bytes", false;
    signal.extraction = *extraction;
    return true;
}

}  // namespace

std::optional<Extraction> ExtractionOf(int startBit, int size, bool littleEndian) {
    if (startBit < 0 || startBit > 63 || size < 1 || size > kMaxSignalBits)
        return std::nullopt;
    Extraction e;
    if (littleEndian) {
        int const last = startBit + size - 1;
        if (last > 63)
            return std::nullopt;
        int const low = startBit / 8;
        int const high = last / 8;
        e.startByte = static_cast<uint32_t>(high);
        e.nrBytes = static_cast<uint32_t>(high - low + 1);
        e.maskFirstByte = (1u << (last % 8 + 1)) - 1u;
        e.finalShiftRight = static_cast<uint32_t>(startBit % 8);
    } else {
        int const first = startBit % 8 + 1;  // bits of the signal in its first byte
        int const rest = size > first ? size - first : 0;
        int const extra = (rest + 7) / 8;
        if (startBit / 8 + extra > 7)
            return std::nullopt;
        e.startByte = static_cast<uint32_t>(startBit / 8);
        e.nrBytes = static_cast<uint32_t>(1 + extra);
        e.maskFirstByte = (1u << first) - 1u;
        e.finalShiftRight = static_cast<uint32_t>(size > first ? extra * 8 - rest : first - size);
    }
    return e;
}

DbcSignal const* DbcMessage::Switch() const {
    for (DbcSignal const& signal : signals)
        if (signal.isSwitch)
            return &signal;
    return nullptr;
}

bool ParseDbc(std::string_view text, DbcDescription& description, DbcError& error) {
    DbcDescription read;
    std::map<int, int> switchLine;  // message index -> line of its switch
    std::map<int, int> muxLine;     // message index -> line of its first mN signal
    int line = 0;
    size_t pos = 0;
    bool inQuote = false;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view const row = text.substr(pos, end - pos);
        ++line;
        pos = end + 1;
        bool const wasQuoted = inQuote;
        for (char c : row)
            if (c == '"')
                inQuote = !inQuote;
        if (wasQuoted)
            continue;  // inside a text that runs over several lines (a comment)
        Cursor in(row);
        std::string_view const keyword = in.Word();
        std::string reason;
        if (keyword == "BO_") {
            DbcMessage message;
            if (!ParseMessage(in, message, reason))
                return Fail(error, line, reason);
            read.messages.push_back(std::move(message));
        } else if (keyword == "SG_") {
            if (read.messages.empty())
                return Fail(error, line, "a signal before any message");
            DbcSignal signal;
            if (!ParseSignal(in, signal, reason))
                return Fail(error, line, reason);
            int const index = static_cast<int>(read.messages.size()) - 1;
            DbcMessage& message = read.messages.back();
            if (signal.isSwitch) {
                if (switchLine.count(index) != 0)
                    return Fail(error, line, "a second multiplexer switch in one message");
                switchLine[index] = line;
            }
            if (signal.muxNr >= 0)
                muxLine.emplace(index, line);
            message.signals.push_back(std::move(signal));
        }
        if (end == text.size())
            break;
    }
    for (auto const& [index, at] : muxLine)
        if (switchLine.count(index) == 0)
            return Fail(error, at, "a multiplexed signal in a message without switch");
    description = std::move(read);
    return true;
}

}  // namespace Brenlo::ZorCanLib::DbcXml
