#pragma once
// The storage of every record of this library: its serialised bytes, little-endian in the widths
// of the stored form, read and written field by field. A record in a train buffer or a file image
// is viewed in place through the same type, so it is never copied to be read.

#include "platform/core/ByteOrder.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

template <size_t N>
struct SRecordBytes {
    static constexpr size_t size = N;
    uint8_t bytes[N];

    int32_t i32(size_t at) const { return static_cast<int32_t>(platform::le::GetU32(bytes + at)); }
    uint32_t u32(size_t at) const { return platform::le::GetU32(bytes + at); }
    int16_t i16(size_t at) const { return static_cast<int16_t>(platform::le::GetU16(bytes + at)); }
    uint64_t u64(size_t at) const { return platform::le::GetU64(bytes + at); }
    int64_t i64(size_t at) const { return static_cast<int64_t>(platform::le::GetU64(bytes + at)); }
    float f32(size_t at) const { return platform::le::GetF32(bytes + at); }
    uint8_t u8(size_t at) const { return bytes[at]; }

    void i32(size_t at, int32_t v) { platform::le::PutU32(bytes + at, static_cast<uint32_t>(v)); }
    void u32(size_t at, uint32_t v) { platform::le::PutU32(bytes + at, v); }
    void i16(size_t at, int16_t v) { platform::le::PutU16(bytes + at, static_cast<uint16_t>(v)); }
    void u64(size_t at, uint64_t v) { platform::le::PutU64(bytes + at, v); }
    void i64(size_t at, int64_t v) { platform::le::PutU64(bytes + at, static_cast<uint64_t>(v)); }
    void f32(size_t at, float v) { platform::le::PutF32(bytes + at, v); }
    void u8(size_t at, uint8_t v) { bytes[at] = v; }

    // An embedded record at a fixed offset, viewed in place.
    template <class Inner>
    Inner& sub(size_t at) {
        static_assert(std::is_trivially_copyable_v<Inner> && alignof(Inner) == 1);
        return *reinterpret_cast<Inner*>(bytes + at);
    }
    template <class Inner>
    Inner const& sub(size_t at) const {
        static_assert(std::is_trivially_copyable_v<Inner> && alignof(Inner) == 1);
        return *reinterpret_cast<Inner const*>(bytes + at);
    }
};

// A writable field inside a record, standing in for a reference to it: reads and writes go
// through the stored little-endian bytes.
template <class T>
class FieldRef {
public:
    explicit FieldRef(uint8_t* at) : m_at(at) {}

    operator T() const {
        T value;
        if constexpr (sizeof(T) == 8) {
            uint64_t bits = platform::le::GetU64(m_at);
            std::memcpy(&value, &bits, 8);
        } else {
            static_assert(sizeof(T) == 4);
            uint32_t bits = platform::le::GetU32(m_at);
            std::memcpy(&value, &bits, 4);
        }
        return value;
    }
    FieldRef& operator=(T value) {
        if constexpr (sizeof(T) == 8) {
            uint64_t bits;
            std::memcpy(&bits, &value, 8);
            platform::le::PutU64(m_at, bits);
        } else {
            uint32_t bits;
            std::memcpy(&bits, &value, 4);
            platform::le::PutU32(m_at, bits);
        }
        return *this;
    }
    FieldRef& operator=(FieldRef const& other) { return *this = static_cast<T>(other); }
    FieldRef& operator+=(T v) { return *this = static_cast<T>(*this + v); }
    FieldRef& operator-=(T v) { return *this = static_cast<T>(*this - v); }
    FieldRef& operator*=(T v) { return *this = static_cast<T>(*this * v); }
    FieldRef& operator|=(T v) requires std::is_integral_v<T> { return *this = static_cast<T>(*this | v); }
    FieldRef& operator&=(T v) requires std::is_integral_v<T> { return *this = static_cast<T>(*this & v); }

private:
    uint8_t* m_at;
};

// Attaches a record read-only to a buffer of `size` bytes from outside (a file image, a received
// wagon); -1, with nothing attached, when the buffer cannot hold what the record announces.
template <class Record>
int ReadBounded(Record& record, void const* buffer, size_t size) {
    if constexpr (requires { record.read(buffer, size); })
        return record.read(buffer, size);
    else {
        if (buffer == nullptr || size < record.length())
            return -1;
        return record.read(buffer);
    }
}

// Points a nested view at a sub-record of its outer record, writable when the outer record is.
template <class View, class Inner>
void AttachView(View& view, bool writable, Inner const& inner) {
    if (writable)
        view._assign_ptr(const_cast<Inner&>(inner));
    else
        view._assign_ptr(inner);
}
