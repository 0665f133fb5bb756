#pragma once
// The storage of every record of this library: its serialised bytes, little-endian in the widths
// of the stored form, read and written field by field. A record in a train buffer or a file image
// is viewed in place through the same type, so it is never copied to be read.

#include "platform/core/ByteOrder.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

template <size_t N>
struct SRecordBytes
{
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
    Inner& sub(size_t at)
    {
        static_assert(std::is_trivially_copyable_v<Inner> && alignof(Inner) == 1);
        return *reinterpret_cast<Inner*>(bytes + at);
    }
    template <class Inner>
    Inner const& sub(size_t at) const
    {
        static_assert(std::is_trivially_copyable_v<Inner> && alignof(Inner) == 1);
        return *reinterpret_cast<Inner const*>(bytes + at);
    }
};
