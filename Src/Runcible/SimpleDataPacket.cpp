#include "Runcible/SimpleDataPacket.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/CodePage.h"

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

unsigned int NarrowLength(void const* bytes, unsigned int length) {
    return length != 0 ? length : static_cast<unsigned int>(std::strlen(static_cast<char const*>(bytes)) + 1);
}

unsigned int WideBytes(wchar_t const* text) {
    return static_cast<unsigned int>((std::wcslen(text) + 1) * sizeof(wchar_t));
}

}  // namespace

// ---- CSimpleDataPacket ----

CSimpleDataPacket::CSimpleDataPacket() : m_numArg(0), m_keyArg(0), m_data(nullptr), m_dataLen(0) {}

CSimpleDataPacket::CSimpleDataPacket(long number, void const* bytes, unsigned int length) : CSimpleDataPacket() {
    m_numArg = static_cast<int32_t>(number);
    if (bytes)
        SetData(bytes, length);
}

CSimpleDataPacket::CSimpleDataPacket(long number, wchar_t const* text) : CSimpleDataPacket() {
    m_numArg = static_cast<int32_t>(number);
    if (text)
        SetStrArg(text);
}

CSimpleDataPacket::CSimpleDataPacket(long number, int key) : CSimpleDataPacket() {
    m_numArg = static_cast<int32_t>(number);
    m_keyArg = key;
}

CSimpleDataPacket::CSimpleDataPacket(CSimpleDataPacket const& other) : CSimpleDataPacket() {
    m_numArg = other.m_numArg;
    m_keyArg = other.m_keyArg;
    if (other.m_data)
        SetData(other.m_data, other.m_dataLen);
}

CSimpleDataPacket& CSimpleDataPacket::operator=(CSimpleDataPacket const& other) {
    if (this == &other)
        return *this;
    m_numArg = other.m_numArg;
    m_keyArg = other.m_keyArg;
    SetData(other.m_data, other.m_dataLen);
    return *this;
}

CSimpleDataPacket::~CSimpleDataPacket() { FreeData(); }

void CSimpleDataPacket::FreeData() {
    delete[] m_data;
    m_data = nullptr;
    m_dataLen = 0;
}

void CSimpleDataPacket::AdjustStrArgBuffer(unsigned int n) {
    if (m_dataLen >= n)
        return;
    delete[] m_data;
    m_data = new unsigned char[n];
    m_dataLen = n;
}

void CSimpleDataPacket::SetData(void const* bytes, unsigned int length) {
    if (!bytes) {
        FreeData();
        return;
    }
    unsigned int const n = NarrowLength(bytes, length);
    AdjustStrArgBuffer(n);
    std::memmove(m_data, bytes, n);
}

void CSimpleDataPacket::SetStrArg(wchar_t const* text) {
    if (!text) {
        FreeData();
        return;
    }
    SetData(text, WideBytes(text));
}

// ---- CSimpleCallbackDataPacket ----

CSimpleCallbackDataPacket::CSimpleCallbackDataPacket(Delegate delegate, long number, void const* bytes,
                                                     unsigned int length)
    : CSimpleDataPacket(number, bytes, length), m_delegate(std::move(delegate)) {}

CSimpleCallbackDataPacket::CSimpleCallbackDataPacket(Delegate delegate, CSimpleDataPacket const& packet)
    : CSimpleDataPacket(packet), m_delegate(std::move(delegate)) {}

CSimpleCallbackDataPacket& CSimpleCallbackDataPacket::operator=(CSimpleCallbackDataPacket const& other) {
    SetDelegate(other.m_delegate);
    CSimpleDataPacket::operator=(other);
    return *this;
}

void CSimpleCallbackDataPacket::SetDelegate(Delegate const& delegate) {
    if (&delegate != &m_delegate)
        m_delegate = delegate;
}

void CSimpleCallbackDataPacket::CallDelegate() const {
    if (m_delegate)
        m_delegate(*this);
}

// ---- CSimpleParameterPacket ----

namespace {

constexpr unsigned int kCountBytes = 3;

unsigned int RecordSize(unsigned int floats, unsigned int ints, unsigned int textLen) {
    return kCountBytes + 4 * floats + 4 * ints + 2 * textLen;
}

}  // namespace

CSimpleParameterPacket::CSimpleParameterPacket(CSimpleDataPacket& target, unsigned char floats, unsigned char ints,
                                               unsigned char textLen)
    : m_target(&target), m_source(nullptr), m_nFloats(floats), m_nInts(ints), m_textLen(textLen) {
    unsigned int const size = RecordSize(floats, ints, textLen);
    target.AdjustStrArgBuffer(size);
    unsigned char* record = target.Data();
    std::memset(record, 0, size);
    record[0] = floats;
    record[1] = ints;
    record[2] = textLen;
    m_floats = reinterpret_cast<float*>(record + kCountBytes);
    m_ints = reinterpret_cast<int32_t*>(record + kCountBytes + 4 * floats);
    m_text = reinterpret_cast<char*>(record + kCountBytes + 4 * floats + 4 * ints);
    m_wtext = reinterpret_cast<char16_t*>(m_text);
}

CSimpleParameterPacket::CSimpleParameterPacket(CSimpleDataPacket const& source) : m_target(nullptr) {
    AttachTo(source);
}

void CSimpleParameterPacket::AttachTo(CSimpleDataPacket const& source) {
    m_target = nullptr;
    m_source = &source;
    m_floats = nullptr;
    m_ints = nullptr;
    m_text = nullptr;
    m_wtext = nullptr;
    m_nFloats = m_nInts = m_textLen = 0;
    unsigned char const* record = source.Data();
    if (!record || source.DataLen() < kCountBytes)
        return;
    if (RecordSize(record[0], record[1], record[2]) > source.DataLen())
        return;
    m_nFloats = record[0];
    m_nInts = record[1];
    m_textLen = record[2];
    // The view never writes through these for a source; the record's pointers are shared.
    auto* bytes = const_cast<unsigned char*>(record);
    m_floats = reinterpret_cast<float*>(bytes + kCountBytes);
    m_ints = reinterpret_cast<int32_t*>(bytes + kCountBytes + 4 * m_nFloats);
    m_text = reinterpret_cast<char*>(bytes + kCountBytes + 4 * m_nFloats + 4 * m_nInts);
    m_wtext = reinterpret_cast<char16_t*>(m_text);
}

long CSimpleParameterPacket::NumArg() const { return m_source ? m_source->NumArg() : 0; }

int CSimpleParameterPacket::KeyArg() const { return m_source ? m_source->KeyArg() : 0; }

void CSimpleParameterPacket::SetNumArg(long number) {
    if (m_target)
        m_target->SetNumArg(number);
}

void CSimpleParameterPacket::SetKeyArg(int key) {
    if (m_target)
        m_target->SetKeyArg(key);
}

// The record is packed and little-endian, so elements are read and written byte-wise.
float CSimpleParameterPacket::FValue(unsigned int index) const {
    return platform::le::GetF32(reinterpret_cast<uint8_t const*>(m_floats + index));
}

int CSimpleParameterPacket::IValue(unsigned int index) const {
    return static_cast<int32_t>(platform::le::GetU32(reinterpret_cast<uint8_t const*>(m_ints + index)));
}

void CSimpleParameterPacket::SetFloat(unsigned int index, float value) {
    platform::le::PutF32(reinterpret_cast<uint8_t*>(m_floats + index), value);
}

void CSimpleParameterPacket::SetInt(unsigned int index, int value) {
    platform::le::PutU32(reinterpret_cast<uint8_t*>(m_ints + index), static_cast<uint32_t>(value));
}

void CSimpleParameterPacket::SetText(char const* text) {
    if (!m_target || m_textLen == 0)
        return;
    std::memset(m_text, 0, 2u * m_textLen);
    if (!text)
        return;
    size_t const n = std::min<size_t>(std::strlen(text), m_textLen - 1u);
    std::memcpy(m_text, text, n);
}

void CSimpleParameterPacket::SetText(wchar_t const* text) {
    if (!m_target || m_textLen == 0)
        return;
    std::memset(m_text, 0, 2u * m_textLen);
    if (!text)
        return;
    std::vector<uint8_t> const utf16 = platform::WideToUtf16LE(text);
    size_t n = std::min<size_t>(utf16.size() / 2, m_textLen - 1u);
    // Never half a surrogate pair.
    if (n > 0 && n < utf16.size() / 2 && utf16[2 * n - 1] >= 0xD8 && utf16[2 * n - 1] <= 0xDB)
        --n;
    if (n > 0)
        std::memcpy(m_text, utf16.data(), 2 * n);
}

bool CSimpleParameterPacket::TextTerminated() const {
    // A written record always ends its text area with two zero bytes, whichever form it holds.
    return m_text && m_textLen > 0 && m_text[2 * m_textLen - 1] == 0 && m_text[2 * m_textLen - 2] == 0;
}

char const* CSimpleParameterPacket::Text() const { return TextTerminated() ? m_text : ""; }

CString CSimpleParameterPacket::WText() const {
    if (!TextTerminated())
        return CString();
    auto const* bytes = reinterpret_cast<uint8_t const*>(m_text);
    size_t units = 0;
    while (bytes[2 * units] != 0 || bytes[2 * units + 1] != 0)
        ++units;
    return CString(platform::Utf16LEToWide(bytes, 2 * units).c_str());
}
