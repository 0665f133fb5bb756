#include "usb-interface/IntelHex.h"

namespace {

// Byte count, two address bytes, record type and checksum surround the data.
constexpr size_t kRecordFrame = 5;

enum RecordType : uint8_t {
    kData = 0,
    kEndOfFile = 1,
    kExtendedSegment = 2
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

bool CIntelHex::read(std::istream& input) {
    m_records.clear();
    uint32_t base = 0;
    std::string line;
    for (;;) {
        if (!input)
            return false;
        if (!std::getline(input, line))
            return false;
        if (line.empty())
            continue;
        std::vector<uint8_t> record;
        if (!check_line(line) || !convert(record, line))
            return false;
        // A record shorter than its frame carries no type to act on.
        if (record.size() < kRecordFrame)
            return false;
        uint8_t sum = 0;
        for (uint8_t byte : record)
            sum = static_cast<uint8_t>(sum + byte);
        if (sum != 0)
            return false;
        switch (record[3]) {
        case kData:
            if (!process_data_line(record, base))
                return false;
            break;
        case kEndOfFile: return check_eof(line);
        case kExtendedSegment:
            if (record[0] != 2 || record.size() != kRecordFrame + 2)
                return false;
            base = (static_cast<uint32_t>(record[4]) * 256 + record[5]) * 16;
            break;
        default: return false;
        }
    }
}

bool CIntelHex::check_line(std::string const& line) const { return !line.empty() && line[0] == ':'; }

bool CIntelHex::check_eof(std::string const& line) const { return line == ":00000001FF"; }

// Pairs of hexadecimal digits behind the colon; a single last digit or any other character
// fails the line.
bool CIntelHex::convert(std::vector<uint8_t>& out, std::string const& line) const {
    if (line.size() < 1 || (line.size() - 1) % 2 != 0)
        return false;
    for (size_t i = 1; i + 1 < line.size(); i += 2) {
        int const high = HexDigit(line[i]);
        int const low = HexDigit(line[i + 1]);
        if (high < 0 || low < 0)
            return false;
        out.push_back(static_cast<uint8_t>(high * 16 + low));
    }
    return true;
}

bool CIntelHex::process_data_line(std::vector<uint8_t> const& record, uint32_t base) {
    if (record.size() != static_cast<size_t>(record[0]) + kRecordFrame)
        return false;
    uint32_t const address = base + static_cast<uint32_t>(record[1]) * 256 + record[2];
    auto const [position, inserted] =
        m_records.emplace(address, std::vector<uint8_t>(record.begin() + 4, record.end() - 1));
    return inserted;
}
