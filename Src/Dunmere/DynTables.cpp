#include "Dunmere/DynTables.h"

#include "Bellcove/PrWin.h"
#include "platform/core/ByteOrder.h"
#include "platform/core/File.h"

#include <cstring>
#include <cwchar>
#include <vector>

namespace DynTables {

namespace {

constexpr char kMagic[8] = {'+', '+', '+', '+', '+', '+', '+', '+'};

bool ReadExactly(CFile& file, void* buffer, unsigned bytes) { return file.Read(buffer, bytes) == bytes; }

bool ReadU32(CFile& file, uint32_t& value) {
    uint8_t bytes[4];
    if (!ReadExactly(file, bytes, 4))
        return false;
    value = platform::le::GetU32(bytes);
    return true;
}

// A 4-byte field is an integer or a float: stored little-endian whatever the host order.
void WriteScalar(std::vector<uint8_t>& out, const void* field, int size) {
    if (size == 4) {
        uint32_t v;
        std::memcpy(&v, field, 4);
        platform::le::LeWriter(out).U32(v);
        return;
    }
    const auto* p = static_cast<const uint8_t*>(field);
    out.insert(out.end(), p, p + size);
}

}  // namespace

void FillHeader(QtTableHeader& header, uint32_t formatVersion, uint32_t keyLayoutVersion, uint32_t valueLayoutVersion,
                uint32_t recordCount) {
    header.headerSize = kHeaderSize;
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.formatVersion = formatVersion;
    header.keyLayoutVersion = keyLayoutVersion;
    header.valueLayoutVersion = valueLayoutVersion;
    header.recordCount = recordCount;
}

void WriteToFile(CFile& file, const QtTableHeader& header) {
    std::vector<uint8_t> bytes;
    platform::le::LeWriter out(bytes);
    out.U32(header.headerSize);
    out.Bytes(header.magic, sizeof header.magic);
    out.U32(header.formatVersion);
    out.U32(header.keyLayoutVersion);
    out.U32(header.valueLayoutVersion);
    out.U32(header.recordCount);
    file.Write(bytes.data(), static_cast<unsigned>(bytes.size()));
}

bool ReadFromFile(CFile& file, QtTableHeader& header) {
    if (!ReadU32(file, header.headerSize) || !ReadExactly(file, header.magic, sizeof header.magic))
        return false;
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0)
        return false;
    if (!ReadU32(file, header.formatVersion))
        return false;
    if (header.formatVersion < 2)
        header.keyLayoutVersion = header.valueLayoutVersion = 1;
    else if (!ReadU32(file, header.keyLayoutVersion) || !ReadU32(file, header.valueLayoutVersion))
        return false;
    return ReadU32(file, header.recordCount);
}

void WriteToFile(CFile& file, const int* sizes, const void* const* fields, unsigned count) {
    std::vector<uint8_t> bytes;
    for (unsigned i = 0; i < count; ++i) {
        if (sizes[i] >= 0) {
            WriteScalar(bytes, fields[i], sizes[i]);
            continue;
        }
        const size_t n = static_cast<size_t>(-sizes[i]);
        platform::le::LeWriter out(bytes);
        out.U32(static_cast<uint32_t>(n));
        // The whole buffer, terminator and what follows it included, one code unit each.
        const auto* text = static_cast<const wchar_t*>(fields[i]);
        out.Utf16Fixed(std::wstring_view(text, n), n);
    }
    file.Write(bytes.data(), static_cast<unsigned>(bytes.size()));
}

bool ReadFromFile(CFile& file, const int* sizes, void* const* fields, unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
        if (sizes[i] >= 0) {
            std::vector<uint8_t> bytes(static_cast<size_t>(sizes[i]));
            if (!ReadExactly(file, bytes.data(), static_cast<unsigned>(bytes.size())))
                return false;
            if (sizes[i] == 4) {
                const uint32_t v = platform::le::GetU32(bytes.data());
                std::memcpy(fields[i], &v, 4);
            } else if (!bytes.empty())
                std::memcpy(fields[i], bytes.data(), bytes.size());
            continue;
        }
        const uint32_t n = static_cast<uint32_t>(-sizes[i]);
        uint32_t stored = 0;
        // A count that differs from the field's own size would shift every later field.
        if (!ReadU32(file, stored) || stored > kMaxTextField || stored != n)
            return false;
        std::vector<uint8_t> bytes(2 * size_t(n));
        if (!ReadExactly(file, bytes.data(), static_cast<unsigned>(bytes.size())))
            return false;
        auto* text = static_cast<wchar_t*>(fields[i]);
        platform::le::LeReader in(bytes.data(), bytes.size());
        const std::wstring decoded = in.Utf16(n);
        std::wmemset(text, 0, n);
        std::wmemcpy(text, decoded.data(), std::min<size_t>(decoded.size(), n));
    }
    return true;
}

void log_error(const wchar_t* context, const wchar_t* table, const std::wstring& line) {
    CString text;
    text.Format(L"%s: Error reading line '%s' of table '%s'\n", context, line.c_str(), table);
    PrWin::Output(text.GetString(), PrWin::CatParameterDataBase, PrWin::StyleWarning);
}

}  // namespace DynTables
