/*
 * Presents places of the PLC image as integers, scaled floats or text, and copies between such
 * objects on command. CDataInteger builds its number from a list of bits and bytes, while
 * CDataSigned, CDataFloat and CDataString use one area whose m_start and m_length are set in
 * ReadParams and used by ReadBytes and WriteBytes. Numbers are stored with the lowest byte first.
 * Refresh shows the current value in a dialog row, and CReadObject links a source to a response
 * object.
 */
#include "parallel-plc/DataObjects.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"

#include "platform/core/CodePage.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

IMPLEMENT_DYNCREATE(CDataInteger, CParIoModule)
IMPLEMENT_DYNCREATE(CDataSigned, CParIoModule)
IMPLEMENT_DYNCREATE(CDataFloat, CParIoModule)
IMPLEMENT_DYNCREATE(CDataString, CParIoModule)
IMPLEMENT_DYNCREATE(CReadInteger, CParIoModule)
IMPLEMENT_DYNCREATE(CReadString, CParIoModule)

namespace {

// Bytes of a place: a bit counts as none, a byte as one, an area as its length.
int AreaBytes(CPoint const& place) {
    int const bit = pluvar::BitOf(place);
    // INT_MIN has no positive counterpart, so negating it would overflow. INT_MAX takes its place
    // and fails the size checks of the area objects.
    if (bit == INT_MIN)
        return INT_MAX;
    return bit >= 0 ? 0 : -bit;
}

// The bytes the image has on the side of a byte number (inputs above 0, outputs below).
int SideLength(CBufferManager const& image, int byte) {
    return byte > 0 ? image.InputLength() : byte < 0 ? image.OutputLength() : 1;
}

}  // namespace

// ---- CDataInteger ----

void CDataInteger::ReadParams() {
    CResourceList lines(Image()->ConfigurationSea(), Name() + L"_Params");
    // The order of the lines fixes the weights, with the first place lowest. Lines beyond
    // kMaxPlaces are ignored without a report.
    for (bool more = lines.GotoHead(); more && static_cast<int>(m_places.size()) < kMaxPlaces; more = lines.GotoNext())
        m_places.push_back(PlaceOf(lines.GetCurrentLine()->GetString(0)));
}

// A bit doubles the weight of what follows and a byte multiplies it by 256. A set bit followed by
// a byte of 5 gives 1 + 2 * 5 = 11. Unsigned arithmetic lets the weight run out to 0 after 32 bits
// without overflow.
int CDataInteger::GetValue() {
    uint32_t sum = 0;
    uint32_t weight = 1;
    for (CPoint const& place : m_places) {
        int const byte = pluvar::ByteOf(place);
        int const bytes = AreaBytes(place);
        if (bytes == 0) {
            sum += weight * static_cast<uint32_t>(Image()->GetBit(byte, pluvar::BitOf(place)));
            weight <<= 1;
            continue;
        }
        // Weights past bit 31 drop out: no further byte can count.
        for (int k = 0; k < bytes && weight != 0; ++k) {
            sum += weight * static_cast<unsigned char>(Image()->ReadByte(CDataArea::Step(byte, k)));
            weight <<= 8;
        }
    }
    return static_cast<int>(sum);
}

// Undoes GetValue in the same order of places: 11 puts 1 into the bit, leaves 5 and writes that to
// the byte. Bits left over after the last place are lost.
void CDataInteger::SetValue(int value) {
    for (CPoint const& place : m_places) {
        int const byte = pluvar::ByteOf(place);
        int const bytes = AreaBytes(place);
        if (bytes == 0) {
            Image()->SetBit(byte, pluvar::BitOf(place), value & 1);
            value >>= 1;
            continue;
        }
        // Bytes beyond the image are not written anyway, but each takes its eight bits; after
        // four bytes the value is all sign.
        int const reach = std::min(bytes, SideLength(*Image(), byte));
        for (int k = 0; k < reach; ++k) {
            Image()->WriteByte(CDataArea::Step(byte, k), static_cast<char>(value & 0xFF));
            value >>= 8;
        }
        // Four shifts of eight bits use up the whole int, so the loop can stop there even for an
        // area of INT_MAX bytes.
        for (int k = reach; k < bytes && k < reach + 4; ++k)
            value >>= 8;
    }
}

void CDataInteger::Refresh(void*) {
    // The first place alone decides the row, although the value shown covers the whole list.
    if (m_places.empty() || pluvar::IsUnknown(m_places.front()))
        return;
    CString text;
    text.Format(L"%d", GetValue());
    int const byte = pluvar::ByteOf(m_places.front());
    int const bit = pluvar::BitOf(m_places.front());
    // A byte or area counts with its negative bit number here: the whole input byte 4 is 3.9.
    float const position = byte > 0 ? static_cast<float>(byte) + static_cast<float>(bit) * 0.1f
                                    : static_cast<float>(byte) - static_cast<float>(bit) * 0.1f;
    if (Image()->SetDialogRow(position, Name(), text) != 0)
        ShowDetailDialog(byte, bit, 0, text);
}

// ---- CDataArea ----

std::vector<unsigned char> CDataArea::ReadBytes() {
    // The buffer is zeroed and empty when there is no area. Callers that use back() or fixed
    // indexes must therefore check m_length first.
    std::vector<unsigned char> bytes(static_cast<std::size_t>(std::max(m_length, 0)), 0);
    if (!bytes.empty())
        Image()->ReadArea(m_start, m_length, reinterpret_cast<char*>(bytes.data()));
    return bytes;
}

void CDataArea::WriteBytes(std::vector<unsigned char> const& bytes) {
    // Only a buffer of exactly the area's length is written; with another size the image stays
    // unchanged.
    if (m_length > 0 && static_cast<int>(bytes.size()) == m_length)
        Image()->WriteArea(m_start, m_length, reinterpret_cast<char const*>(bytes.data()));
}

void CDataArea::ShowRow(CString const& value, int second, int third) {
    if (Image()->SetDialogRow(static_cast<float>(m_start), Name(), value) != 0)
        ShowDetailDialog(m_start, second, third, value);
}

// ---- CDataSigned ----

void CDataSigned::ReadParams() {
    CString identifier = SettingText(L"_Params");
    CPoint const place = PlaceOf(identifier);
    int const bytes = AreaBytes(place);
    // A refused area returns before m_start and m_length are touched. The accepted sizes are those
    // that fill a char, a short or an int.
    if (bytes != 1 && bytes != 2 && bytes != 4) {
        Report(L": Identifier %s found. Invalid area!\n", identifier);
        return;
    }
    m_start = pluvar::ByteOf(place);
    m_length = bytes;
}

int CDataSigned::GetValue() {
    if (m_length <= 0)
        return 0;
    std::vector<unsigned char> const bytes = ReadBytes();
    uint32_t value = 0;
    // Runs from the highest byte down, so the bytes 0x34 0x12 become 0x1234, which is 4660.
    for (int k = m_length - 1; k >= 0; --k)
        value = (value << 8) | bytes[static_cast<std::size_t>(k)];
    // Extends the sign into the upper bytes: a single 0xFE becomes 0xFFFFFFFE, which is -2. Four
    // bytes need no extension, and shifting by 32 would be undefined.
    if ((bytes.back() & 0x80) != 0 && m_length < 4)
        value |= ~0u << (8 * m_length);
    return static_cast<int>(value);
}

void CDataSigned::SetValue(int value) {
    if (m_length <= 0)
        return;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(m_length));
    auto const bits = static_cast<uint32_t>(value);
    // Higher bytes that do not fit are cut off. In a one-byte area -200 leaves 0x38, which the
    // sign bit below turns into 0xB8 and reads back as -72; a positive 200 reads back as -56.
    for (int k = 0; k < m_length; ++k)
        bytes[static_cast<std::size_t>(k)] = static_cast<unsigned char>(bits >> (8 * k));
    // A negative value keeps its sign in the area even when it does not fit.
    if (value < 0)
        bytes.back() |= 0x80;
    WriteBytes(bytes);
}

void CDataSigned::Refresh(void*) {
    CString text;
    text.Format(L"%d", GetValue());
    ShowRow(text, m_length, 0);
}

// ---- CDataFloat ----

void CDataFloat::ReadParams() {
    CString identifier = SettingText(L"_Params");
    CPoint const place = PlaceOf(identifier);
    if (AreaBytes(place) != 4) {
        Report(L": Identifier %s found. Invalid area!\n", identifier);
    } else {
        m_start = pluvar::ByteOf(place);
        m_length = 4;
    }
    float factor = 1.0f;
    // The factor is looked up even when the area was refused. A missing entry keeps the present
    // m_factor.
    if (Image()->ConfigurationSea()->LookupFloat(lookup::readonly, Name() + L"_Faktor", factor) == lookup::none)
        return;
    // The factor divides every reading: 0 and values that are no number are refused.
    if (factor == 0.0f || !std::isfinite(factor)) {
        Report(L": Invalid factor %g, 1 used\n", static_cast<double>(factor));
        return;
    }
    m_factor = factor;
}

int CDataFloat::GetValue() {
    if (m_length != 4)
        return 0;
    // The four bytes are the bit pattern of a float: 00 00 20 41 gives 0x41200000, which is 10.0,
    // and with a factor of 2 the value is 5. The final cast drops the fraction.
    std::vector<unsigned char> const bytes = ReadBytes();
    uint32_t bits = 0;
    for (int k = 3; k >= 0; --k)
        bits = (bits << 8) | bytes[static_cast<std::size_t>(k)];
    float number = 0.0f;
    std::memcpy(&number, &bits, sizeof number);
    float const scaled = number / m_factor;
    // What no int can hold reads as the nearest int; what is no number reads 0.
    if (std::isnan(scaled))
        return 0;
    // The bound is 2^31 because a float cannot hold 2147483647 exactly. Casting a value outside
    // the int range would be undefined.
    if (scaled >= 2147483648.0f)
        return INT_MAX;
    if (scaled <= -2147483648.0f)
        return INT_MIN;
    return static_cast<int>(scaled);
}

void CDataFloat::SetValue(int value) {
    if (m_length != 4)
        return;
    // Multiplies where GetValue divides. A float has 24 significant bits, so an int such as
    // 16777217 is rounded.
    float const number = static_cast<float>(value) * m_factor;
    uint32_t bits = 0;
    std::memcpy(&bits, &number, sizeof bits);
    std::vector<unsigned char> bytes(4);
    for (int k = 0; k < 4; ++k)
        bytes[static_cast<std::size_t>(k)] = static_cast<unsigned char>(bits >> (8 * k));
    WriteBytes(bytes);
}

void CDataFloat::Refresh(void*) {
    CString text;
    text.Format(L"%d", GetValue());
    ShowRow(text, 4, 0);
}

// ---- CDataString ----

void CDataString::ReadParams() {
    CString identifier = SettingText(L"_Params");
    CPoint const place = PlaceOf(identifier);
    // A single bit counts as zero bytes, so the object takes the whole byte that contains it.
    int const bytes = std::max(AreaBytes(place), 1);
    m_start = pluvar::ByteOf(place);
    m_length = 1;
    // An unknown place, like a refused area below, leaves the object on byte 0 with a length of 1,
    // so reads and writes still have a valid buffer.
    if (pluvar::IsUnknown(place)) {
        m_start = 0;
        return;
    }
    // An area the image cannot hold would only claim memory: it is refused.
    if (bytes > SideLength(*Image(), m_start)) {
        Report(L": Identifier %s found. Invalid area!\n", identifier);
        m_start = 0;
        return;
    }
    m_length = bytes;
}

CString CDataString::GetValueString() {
    std::vector<unsigned char> const bytes = ReadBytes();
    // Text ends at the first zero byte; an area filled to the end has none and is taken whole.
    auto const end = std::find(bytes.begin(), bytes.end(), 0);
    std::string const text(bytes.begin(), end);
    return CString(platform::Cp1252ToWide(text).c_str());
}

void CDataString::SetValueString(CString text) {
    std::string const encoded = platform::WideToCp1252(std::wstring_view(text.GetString()));
    // The zero fill wipes the rest of an older text: "AB" in a four-byte area writes 41 42 00 00.
    // A longer text is cut at m_length and gets no terminator.
    std::vector<unsigned char> bytes(static_cast<std::size_t>(m_length), 0);
    std::copy_n(encoded.begin(), std::min(encoded.size(), bytes.size()), bytes.begin());
    WriteBytes(bytes);
}

void CDataString::Refresh(void*) { ShowRow(GetValueString(), 0, m_length); }

// ---- read objects ----

void CReadObject::ReadParams() {
    m_source = FindPartner(L"_Object", L"_Ob");
    m_response = FindPartner(L"_Response", L"_Res");
    if (m_source == nullptr)
        Report(L": No Object defined\n");
    if (m_response == nullptr)
        Report(L": No response defined\n");
}

// Returns 1 in every case, so RunCommand treats the command as finished at once. A release clears
// the response even without a source, and the other phases copy.
long CReadObject::ExecuteCommand(int phase, CCallCmd*) {
    if (m_response == nullptr)
        return 1;
    if (phase == 1)
        Clear();
    else if (m_source != nullptr)
        Copy();
    return 1;
}
