#pragma once
// CIntelHex reads Intel HEX text (data, end-of-file and extended segment address records) into
// a map from each data record's absolute address to its bytes. The reader is strict: any line it
// does not understand fails the whole read. Records are never joined.

#include <cstdint>
#include <istream>
#include <map>
#include <string>
#include <vector>
#include "usb-interface/LinkwellExport.h"

class LINKWELL_EXPORT CIntelHex {
public:
    using Records = std::map<uint32_t, std::vector<uint8_t>>;

    CIntelHex() = default;
    CIntelHex(CIntelHex const&) = default;
    CIntelHex& operator=(CIntelHex const&) = default;
    ~CIntelHex() = default;

    // Empties the map and reads up to the end-of-file record. False at the first bad line or
    // when the stream ends without that record; the map then holds the records before it.
    bool read(std::istream& input);
    Records const& operator()() const { return m_records; }

private:
    bool check_line(std::string const& line) const;
    bool check_eof(std::string const& line) const;
    bool convert(std::vector<uint8_t>& out, std::string const& line) const;
    bool process_data_line(std::vector<uint8_t> const& record, uint32_t base);

    Records m_records;
};
