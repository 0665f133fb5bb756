#pragma once
// Sized little-endian fields for every stored and transmitted form (files, records, wagons,
// shared memory, datagrams).
//
// The rule: such forms keep the widths of the platform they were defined on, where `long` and
// `unsigned long` were 32 bits, `wchar_t` 16 bits (UTF-16) and pointers 32 bits. Here `long` is
// 64 bits and `wchar_t` 32, so no struct is ever dumped: each field is written and read on its
// own with one of the functions below, in the width the form gives it, low byte first.
//
// `LeWriter` appends to a byte vector or fills a fixed buffer (it refuses, and stays failed, once
// the buffer is full). `LeReader` reads a bounded buffer: a read past its end gives 0, reads
// nothing and marks the reader failed, so a reader may read a whole record and check `ok()` once.
// Counts taken from the input should be checked with `fits()` before anything is sized by them.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>
#include "platform/core/PlatformCoreExport.h"

namespace platform::le {

inline void PutU16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void PutU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}
inline void PutU64(uint8_t* p, uint64_t v) {
    for (int i = 0; i < 8; ++i)
        p[i] = uint8_t(v >> (8 * i));
}
inline uint16_t GetU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t GetU32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline uint64_t GetU64(const uint8_t* p) { return uint64_t(GetU32(p)) | (uint64_t(GetU32(p + 4)) << 32); }

inline void PutF32(uint8_t* p, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    PutU32(p, bits);
}
inline void PutF64(uint8_t* p, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    PutU64(p, bits);
}
inline float GetF32(const uint8_t* p) {
    uint32_t bits = GetU32(p);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}
inline double GetF64(const uint8_t* p) {
    uint64_t bits = GetU64(p);
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

// Appends fields to a byte vector, or writes them into a fixed buffer.
class PLATFORMCORE_EXPORT LeWriter {
public:
    explicit LeWriter(std::vector<uint8_t>& out) : m_vector(&out) {}
    LeWriter(uint8_t* buffer, size_t capacity) : m_buffer(buffer), m_capacity(capacity) {}

    void U8(uint8_t v) {
        if (uint8_t* p = Take(1))
            p[0] = v;
    }
    void I8(int8_t v) { U8(uint8_t(v)); }
    void U16(uint16_t v) {
        if (uint8_t* p = Take(2))
            PutU16(p, v);
    }
    void I16(int16_t v) { U16(uint16_t(v)); }
    void U32(uint32_t v) {
        if (uint8_t* p = Take(4))
            PutU32(p, v);
    }
    void I32(int32_t v) { U32(uint32_t(v)); }
    void U64(uint64_t v) {
        if (uint8_t* p = Take(8))
            PutU64(p, v);
    }
    void I64(int64_t v) { U64(uint64_t(v)); }
    void F32(float v) {
        if (uint8_t* p = Take(4))
            PutF32(p, v);
    }
    void F64(double v) {
        if (uint8_t* p = Take(8))
            PutF64(p, v);
    }
    void Bool32(bool v) { U32(v ? 1u : 0u); }
    void Bytes(const void* data, size_t n) {
        if (uint8_t* p = Take(n); p && n)
            std::memcpy(p, data, n);
    }
    void Zeros(size_t n) {
        if (uint8_t* p = Take(n); p && n)
            std::memset(p, 0, n);
    }
    // UTF-16LE code units of `text` (characters beyond the BMP as surrogate pairs), no terminator.
    void Utf16(std::wstring_view text);
    // `text` as UTF-16LE in a field of exactly `units` code units: cut or padded with zeros.
    void Utf16Fixed(std::wstring_view text, size_t units);

    bool ok() const { return m_ok; }
    // Bytes written so far.
    size_t size() const { return m_vector ? m_vector->size() - m_start : m_pos; }

private:
    uint8_t* Take(size_t n);

    std::vector<uint8_t>* m_vector = nullptr;
    size_t m_start = m_vector ? m_vector->size() : 0;
    uint8_t* m_buffer = nullptr;
    size_t m_capacity = 0;
    size_t m_pos = 0;
    bool m_ok = true;
};

// Reads fields from a bounded buffer; never reads past its end.
class PLATFORMCORE_EXPORT LeReader {
public:
    LeReader(const void* data, size_t size) : m_data(static_cast<const uint8_t*>(data)), m_size(size) {}

    uint8_t U8() {
        const uint8_t* p = Take(1);
        return p ? p[0] : 0;
    }
    int8_t I8() { return int8_t(U8()); }
    uint16_t U16() {
        const uint8_t* p = Take(2);
        return p ? GetU16(p) : 0;
    }
    int16_t I16() { return int16_t(U16()); }
    uint32_t U32() {
        const uint8_t* p = Take(4);
        return p ? GetU32(p) : 0;
    }
    int32_t I32() { return int32_t(U32()); }
    uint64_t U64() {
        const uint8_t* p = Take(8);
        return p ? GetU64(p) : 0;
    }
    int64_t I64() { return int64_t(U64()); }
    float F32() {
        const uint8_t* p = Take(4);
        return p ? GetF32(p) : 0.0f;
    }
    double F64() {
        const uint8_t* p = Take(8);
        return p ? GetF64(p) : 0.0;
    }
    bool Bool32() { return U32() != 0; }
    bool Bytes(void* out, size_t n) {
        const uint8_t* p = Take(n);
        if (p && n)
            std::memcpy(out, p, n);
        return p != nullptr;
    }
    // A view of the next n bytes (nullptr, and failed, when fewer remain).
    const uint8_t* View(size_t n) { return Take(n); }
    bool Skip(size_t n) { return Take(n) != nullptr; }
    // `units` UTF-16LE code units; surrogate pairs are joined, a lone surrogate becomes U+FFFD.
    std::wstring Utf16(size_t units);
    // A fixed field of `units` code units, cut at its first zero unit.
    std::wstring Utf16Fixed(size_t units);

    // True when `count` elements of `elementSize` bytes still fit into the rest of the buffer.
    bool fits(uint64_t count, size_t elementSize) const {
        return elementSize == 0 || count <= (m_size - m_pos) / elementSize;
    }
    bool ok() const { return m_ok; }
    void fail() { m_ok = false; }
    size_t position() const { return m_pos; }
    size_t remaining() const { return m_size - m_pos; }

private:
    const uint8_t* Take(size_t n) {
        if (!m_ok || n > m_size - m_pos) {
            m_ok = false;
            return nullptr;
        }
        const uint8_t* p = m_data + m_pos;
        m_pos += n;
        return p;
    }

    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
    bool m_ok = true;
};

inline uint8_t* LeWriter::Take(size_t n) {
    if (!m_ok)
        return nullptr;
    if (m_vector) {
        size_t at = m_vector->size();
        m_vector->resize(at + n);
        return m_vector->data() + at;
    }
    if (n > m_capacity - m_pos) {
        m_ok = false;
        return nullptr;
    }
    uint8_t* p = m_buffer + m_pos;
    m_pos += n;
    return p;
}

inline void LeWriter::Utf16(std::wstring_view text) {
    for (wchar_t c : text) {
        uint32_t cp = uint32_t(c);
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            cp -= 0x10000;
            U16(uint16_t(0xD800 + (cp >> 10)));
            U16(uint16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            U16(cp > 0x10FFFF ? uint16_t(0xFFFD) : uint16_t(cp));
        }
    }
}

inline void LeWriter::Utf16Fixed(std::wstring_view text, size_t units) {
    std::vector<uint8_t> encoded;
    LeWriter inner(encoded);
    inner.Utf16(text);
    size_t n = std::min(encoded.size() / 2, units);
    // Never split a surrogate pair at the cut.
    if (n > 0 && n < encoded.size() / 2) {
        uint16_t last = GetU16(encoded.data() + 2 * (n - 1));
        if (last >= 0xD800 && last <= 0xDBFF)
            --n;
    }
    Bytes(encoded.data(), 2 * n);
    Zeros(2 * (units - n));
}

inline std::wstring LeReader::Utf16(size_t units) {
    std::wstring out;
    if (!fits(units, 2)) {
        m_ok = false;
        return out;
    }
    out.reserve(units);
    for (size_t i = 0; i < units; ++i) {
        uint16_t u = U16();
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
            uint16_t next = GetU16(m_data + m_pos);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                U16();
                ++i;
                out.push_back(wchar_t(0x10000 + ((uint32_t(u) - 0xD800) << 10) + (next - 0xDC00)));
                continue;
            }
        }
        out.push_back(u >= 0xD800 && u <= 0xDFFF ? wchar_t(0xFFFD) : wchar_t(u));
    }
    return out;
}

inline std::wstring LeReader::Utf16Fixed(size_t units) {
    std::wstring text = Utf16(units);
    if (size_t zero = text.find(L'\0'); zero != std::wstring::npos)
        text.resize(zero);
    return text;
}

}  // namespace platform::le
