// Reading DBC text and working out the byte extraction of its signals.

#include "can-libraries/components/DbcAnalysis.h"

#include "platform/core/CodePage.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <string>

namespace Brenlo::ZorCanLib::DbcXml {

namespace {

constexpr int kDataBytes = 8;
constexpr int kMaxIntegerBits = 32;
constexpr int kMaxFieldBits = 64;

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

std::string Narrow(std::wstring const& text) { return platform::WideToUtf8(text); }

bool Fail(DbcError& error, int line, std::string reason) {
    error.line = line;
    error.reason = std::move(reason);
    return false;
}

// A message as read, with what the checks after the last line need.
struct Reading {
    DbcMessage message;
    uint32_t identifier = 0;  // as the description writes it
    bool kept = true;
    bool frame = true;  // false for an identifier beyond 29 bits
    int switchLine = 0;
    int firstMuxLine = 0;
    struct Named {
        int line;      // of the first signal of the name
        size_t index;  // of that signal in the message
    };
    std::map<std::wstring, Named> signalNames;
};

// A SIG_VALTYPE_ line.
struct ValueTypeLine {
    int line = 0;
    uint32_t id = 0;
    std::wstring signal;
    ValueType type = ValueType::Integer;
};

bool ParseMessage(Cursor& in, Reading& reading, std::string& reason) {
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
    reading.identifier = raw;
    DbcMessage& message = reading.message;
    message.extended = (raw & kExtendedIdentifierFlag) != 0;
    uint32_t const number = raw & ~kExtendedIdentifierFlag;
    if (!message.extended && number > kStandardIdentifierMask)
        return reason = "the standard identifier " + std::to_string(number) +
                        " is above 0x7FF (an extended identifier has bit 31 set)",
               false;
    reading.frame = number <= kExtendedIdentifierMask;
    message.canId = static_cast<int>(number & kExtendedIdentifierMask);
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
    // Above 32 bits only a double float: its SIG_VALTYPE_ may follow, so integers are checked last.
    if (size < 1 || size > kMaxFieldBits)
        return reason = "the signal size " + std::to_string(size) + " is not from 1 to 64 bits", false;
    signal.startBit = static_cast<int>(start);
    signal.size = static_cast<int>(size);
    std::optional<Extraction> const extraction = ExtractionOf(signal.startBit, signal.size, signal.littleEndian);
    if (!extraction)
        return reason = "the signal does not lie within 8 data bytes", false;
    signal.extraction = *extraction;
    return true;
}

// SIG_VALTYPE_ <identifier> <signal> [:] <0|1|2> ;
bool ParseValueType(Cursor& in, ValueTypeLine& type, std::string& reason) {
    uint64_t id = 0;
    if (!in.Unsigned(id) || id > 0xFFFFFFFFu)
        return reason = "SIG_VALTYPE_ needs a message identifier", false;
    std::string_view const name = in.Word();
    if (name.empty())
        return reason = "SIG_VALTYPE_ needs a signal name", false;
    in.Take(':');
    uint64_t value = 0;
    if (!in.Unsigned(value))
        return reason = "SIG_VALTYPE_ needs a value type", false;
    if (value > 2)
        return reason = "the value type " + std::to_string(value) +
                        " is not 0 (integer), 1 (single float) or 2 (double float)",
               false;
    if (!in.Take(';'))
        return reason = "SIG_VALTYPE_ needs ';' at its end", false;
    type.id = static_cast<uint32_t>(id);
    type.signal = Wide(name);
    type.type = static_cast<ValueType>(value);
    return true;
}

// The first definition of an identifier or a name is kept; a later one is noted and left out.
class Definitions {
public:
    void Message(Reading& reading, int line, std::vector<DbcError>& leftOut) {
        DbcMessage const& message = reading.message;
        if (!reading.frame) {
            reading.kept = false;
            return;
        }
        auto const id = m_ids.find(message.DbcIdentifier());
        auto const name = m_names.find(message.name);
        if (id != m_ids.end()) {
            leftOut.push_back({line, "message identifier " + std::to_string(message.DbcIdentifier()) +
                                         " is defined again (first on line " + std::to_string(id->second) +
                                         "): this message is left out with its signals"});
            reading.kept = false;
        } else if (name != m_names.end()) {
            leftOut.push_back({line, "message name " + Narrow(message.name) + " is used again (first on line " +
                                         std::to_string(name->second) +
                                         "): this message is left out with its signals"});
            reading.kept = false;
        } else {
            m_ids.emplace(message.DbcIdentifier(), line);
            m_names.emplace(message.name, line);
        }
    }

private:
    std::map<uint32_t, int> m_ids;
    std::map<std::wstring, int> m_names;
};

// Adds a signal to its message unless the message already has one of that name.
void AddSignal(Reading& reading, DbcSignal&& signal, std::vector<DbcError>& leftOut) {
    auto const [first, added] =
        reading.signalNames.emplace(signal.name, Reading::Named{signal.line, reading.message.signals.size()});
    if (!added) {
        if (reading.kept)
            leftOut.push_back({signal.line, "signal name " + Narrow(signal.name) + " is used again in message " +
                                                Narrow(reading.message.name) + " (first on line " +
                                                std::to_string(first->second.line) + "): this signal is left out"});
        return;
    }
    reading.message.signals.push_back(std::move(signal));
}

char const* TypeName(ValueType type) { return type == ValueType::Single ? "single" : "double"; }

// Gives each SIG_VALTYPE_ to its signal; a signal of a left-out definition takes it without a word.
bool ApplyValueTypes(std::vector<Reading>& readings, std::vector<ValueTypeLine> const& types,
                     std::vector<DbcError>& leftOut, DbcError& error) {
    std::multimap<uint32_t, size_t> byId;
    for (size_t k = 0; k < readings.size(); ++k)
        byId.emplace(readings[k].identifier, k);
    std::map<DbcSignal const*, int> typed;  // signal -> line of its value type
    for (ValueTypeLine const& type : types) {
        std::string const where = Narrow(type.signal) + " of message " + std::to_string(type.id);
        auto const [begin, end] = byId.equal_range(type.id);
        if (begin == end)
            return Fail(error, type.line,
                        "SIG_VALTYPE_ names message " + std::to_string(type.id) + ", which is not defined");
        DbcSignal* target = nullptr;
        bool named = false;
        for (auto it = begin; it != end && target == nullptr; ++it) {
            Reading& reading = readings[it->second];
            auto const found = reading.signalNames.find(type.signal);
            if (found == reading.signalNames.end())
                continue;
            named = true;
            if (reading.kept)
                target = &reading.message.signals[found->second.index];
        }
        if (target == nullptr) {
            if (named)
                continue;
            return Fail(error, type.line,
                        "SIG_VALTYPE_ names signal " + Narrow(type.signal) + ", which message " +
                            std::to_string(type.id) + " does not have");
        }
        auto const [earlier, first] = typed.emplace(target, type.line);
        if (!first) {
            leftOut.push_back({type.line, "signal " + where + " has a value type already (line " +
                                              std::to_string(earlier->second) + "): this one is left out"});
            continue;
        }
        if (type.type == ValueType::Integer)
            continue;
        if (target->isSwitch)
            return Fail(error, type.line, "the multiplexer switch " + where + " cannot be a float");
        int const bits = type.type == ValueType::Single ? 32 : 64;
        if (target->size != bits)
            return Fail(error, type.line,
                        "signal " + where + " is a " + TypeName(type.type) + " float and needs " +
                            std::to_string(bits) + " bits, not " + std::to_string(target->size));
        target->valueType = type.type;
    }
    return true;
}

bool CheckReadings(std::vector<Reading> const& readings, DbcError& error) {
    for (Reading const& reading : readings) {
        if (reading.firstMuxLine != 0 && reading.switchLine == 0)
            return Fail(error, reading.firstMuxLine, "a multiplexed signal in a message without switch");
        for (DbcSignal const& signal : reading.message.signals)
            if (signal.valueType == ValueType::Integer && signal.size > kMaxIntegerBits)
                return Fail(error, signal.line,
                            "an integer signal has 1 to 32 bits, not " + std::to_string(signal.size));
    }
    return true;
}

}  // namespace

std::optional<Extraction> ExtractionOf(int startBit, int size, bool littleEndian) {
    if (startBit < 0 || startBit > 63 || size < 1 || size > kMaxFieldBits)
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

uint32_t DbcMessage::DbcIdentifier() const {
    uint32_t const id = static_cast<uint32_t>(canId);
    return extended ? id | kExtendedIdentifierFlag : id;
}

bool ParseDbc(std::string_view text, DbcDescription& description, DbcError& error) {
    std::vector<Reading> readings;
    std::vector<ValueTypeLine> types;
    std::vector<DbcError> leftOut;
    Definitions definitions;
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
            Reading reading;
            if (!ParseMessage(in, reading, reason))
                return Fail(error, line, reason);
            reading.message.line = line;
            definitions.Message(reading, line, leftOut);
            readings.push_back(std::move(reading));
        } else if (keyword == "SG_") {
            if (readings.empty())
                return Fail(error, line, "a signal before any message");
            DbcSignal signal;
            if (!ParseSignal(in, signal, reason))
                return Fail(error, line, reason);
            signal.line = line;
            Reading& reading = readings.back();
            if (signal.isSwitch) {
                if (reading.switchLine != 0)
                    return Fail(error, line, "a second multiplexer switch in one message");
                reading.switchLine = line;
            }
            if (signal.muxNr >= 0 && reading.firstMuxLine == 0)
                reading.firstMuxLine = line;
            AddSignal(reading, std::move(signal), leftOut);
        } else if (keyword == "SIG_VALTYPE_" && !in.AtEnd()) {  // alone, it is a name in the NS_ list
            ValueTypeLine type;
            if (!ParseValueType(in, type, reason))
                return Fail(error, line, reason);
            type.line = line;
            types.push_back(std::move(type));
        }
        if (end == text.size())
            break;
    }
    if (!ApplyValueTypes(readings, types, leftOut, error) || !CheckReadings(readings, error))
        return false;
    DbcDescription read;
    for (Reading& reading : readings)
        if (reading.kept)
            read.messages.push_back(std::move(reading.message));
    read.leftOut = std::move(leftOut);
    description = std::move(read);
    return true;
}

}  // namespace Brenlo::ZorCanLib::DbcXml
