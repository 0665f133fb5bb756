#include "audio/AudioChannelProps.h"

#include "Fundrel/ScopeColours.h"

#include "Bellcove/ResourceList.h"
#include "Sibrant/Description.h"

#include "platform/core/CodePage.h"

#include <cstring>
#include <cwchar>

namespace AudioFile {

namespace {

using platform::le::LeReader;
using platform::le::LeWriter;

constexpr unsigned kChannelPropsNameUnits = 255;
constexpr size_t kChannelPropsVyrUnits = 20;

// Common unit code 12 (volt) with exponent 0, power 1, reference 1.0 and no flags.
CMeasuringUnit ChannelPropsDefaultUnit() { return CMeasuringUnit(CMeasuringUnit::muVolt, 0, 1, 1.0f, 0); }

CString ChannelPropsCp1252Text(LeReader& in) {
    uint8_t const n = in.U8();
    uint8_t const* bytes = in.View(n);
    if (bytes == nullptr)
        return CString();
    return CString(platform::Cp1252ToWide(std::string_view(reinterpret_cast<char const*>(bytes), n)).c_str());
}

}  // namespace

CAudioChannelProps::CAudioChannelProps() { Reset(); }

void CAudioChannelProps::Reset() {
    m_name = L"?";
    m_signalId = -1;
    m_unit = ChannelPropsDefaultUnit();
    m_calibFactor = 1.0f;
    m_dcOffset = 0.0f;
    m_signalType = 1;
    m_dataType = 2;
    m_kind = 0;
    m_logRef = 1e-5f;
    m_scaleFactor = 1.0f;
    m_pulsesPerRev = 1;
    m_rangeValue = 0.0f;
    std::memset(m_vyrName, 0, sizeof m_vyrName);
    m_sourceIdx = -1;
    m_editorFlags = 0;
    m_waveChannelIdx = 0;
}

bool CAudioChannelProps::operator==(CAudioChannelProps const& o) const {
    return m_name == o.m_name && m_signalId == o.m_signalId && m_unit == o.m_unit && m_calibFactor == o.m_calibFactor &&
           m_dcOffset == o.m_dcOffset && m_signalType == o.m_signalType && m_dataType == o.m_dataType &&
           m_kind == o.m_kind && m_logRef == o.m_logRef && m_scaleFactor == o.m_scaleFactor &&
           m_rangeValue == o.m_rangeValue && m_pulsesPerRev == o.m_pulsesPerRev && m_sourceIdx == o.m_sourceIdx &&
           m_editorFlags == o.m_editorFlags && m_waveChannelIdx == o.m_waveChannelIdx;
}

void CAudioChannelProps::SetProps(wchar_t const* name, int id, CMeasuringUnit const& unit) {
    m_name = name;
    m_signalId = id;
    m_unit = unit;
}

void CAudioChannelProps::SetVyrChannelName(wchar_t const* name) {
    std::memset(m_vyrName, 0, sizeof m_vyrName);
    if (name != nullptr)
        std::wcsncpy(m_vyrName, name, kChannelPropsVyrUnits - 1);
}

void CAudioChannelProps::CopyCalib(CAudioChannelProps const& other) {
    m_unit = other.m_unit;
    m_calibFactor = other.m_calibFactor;
    m_dcOffset = other.m_dcOffset;
    m_logRef = other.m_logRef;
    m_scaleFactor = other.m_scaleFactor;
    m_pulsesPerRev = other.m_pulsesPerRev;
    std::memcpy(m_vyrName, other.m_vyrName, sizeof m_vyrName);
}

void CAudioChannelProps::CopyDescription(CYChannelDescription const& description) {
    m_signalId = description.AppSigId();
    m_unit = description.unit();
    m_dataType = description.kind();
    m_kind = description.flags();
}

void CAudioChannelProps::SetToSensorChannel(float calib, float scale) {
    m_signalType = 1;
    m_dataType = 2;
    m_kind = 0;
    m_calibFactor = calib;
    m_scaleFactor = scale;
    m_dcOffset = 0.0f;
    m_logRef = 1e-5f;
    m_pulsesPerRev = 1;
    m_sourceIdx = -1;
    m_editorFlags = 0;
}

void CAudioChannelProps::SetToFueGroeExportChannel(float x, bool speed) {
    m_calibFactor = 1.0f;
    m_dcOffset = 0.0f;
    m_signalType = speed ? 11 : 9;
    m_dataType = 2;
    m_kind = 2;
    m_scaleFactor = x == 0.0f ? 1.0f : 1.0f / x;
    m_logRef = 0.0f;
    m_pulsesPerRev = 1;
    m_sourceIdx = -1;
    m_editorFlags = 0;
}

bool CAudioChannelProps::IsIntChannel() const {
    return m_dataType == 1 || m_dataType == 4 || m_dataType == 5 || m_dataType == 11;
}

bool CAudioChannelProps::IsNormalChannel() const {
    return (m_kind & 1) == 0 && m_kind <= 6 &&
           (m_dataType == 1 || m_dataType == 2 || m_dataType == 5 || m_dataType == 11);
}

void CAudioChannelProps::SetEditorFlag(unsigned mask, bool on) {
    if (on)
        m_editorFlags = int(unsigned(m_editorFlags) | mask);
    else
        m_editorFlags = int(unsigned(m_editorFlags) & ~mask);
}

int CAudioChannelProps::AppSigId() const {
    if (!IsQrtChannel())
        return m_signalId;
    short const low = AppSigIdLW();
    return (low & 0x8000) != 0 ? AppSigIdHW() : low;
}

float CAudioChannelProps::ToAbsoluteFactor() const {
    float const product = m_scaleFactor * m_calibFactor;
    return product == 0.0f ? 0.0f : 1.0f / product;
}

bool CAudioChannelProps::SameChannel(CAudioChannelProps const& o) const {
    return m_name == o.m_name && m_signalId == o.m_signalId && m_signalType == o.m_signalType &&
           m_dataType == o.m_dataType && m_kind == o.m_kind;
}

bool CAudioChannelProps::SimilarSignal(CAudioChannelProps const& o) const {
    return m_signalType == o.m_signalType && m_dataType == o.m_dataType && m_kind == o.m_kind && m_unit == o.m_unit;
}

bool CAudioChannelProps::IsLessThan(CAudioChannelProps const& o, int key) const {
    switch (key) {
    case 0: return std::wcscmp(m_vyrName, o.m_vyrName) < 0;
    case 1: {
        int const mine = (m_signalType & 15) + (m_kind & 7);
        int const theirs = (o.m_signalType & 15) + (o.m_kind & 7);
        return mine != theirs ? mine < theirs : m_unit.unit() < o.m_unit.unit();
    }
    case 2: return AppSigId() < o.AppSigId();
    default: return m_waveChannelIdx < o.m_waveChannelIdx;
    }
}

bool CAudioChannelProps::IsLessOrEqual(CAudioChannelProps const& o, int key) const {
    switch (key) {
    case 0: return std::wcscmp(m_vyrName, o.m_vyrName) <= 0;
    case 1: {
        int const mine = (m_signalType & 15) + (m_kind & 7);
        int const theirs = (o.m_signalType & 15) + (o.m_kind & 7);
        return mine != theirs ? mine < theirs : m_unit.unit() <= o.m_unit.unit();
    }
    case 2: return m_signalId <= o.m_signalId;
    default: return m_waveChannelIdx <= o.m_waveChannelIdx;
    }
}

void CAudioChannelProps::WriteToFile(LeWriter& out) const {
    std::wstring name(m_name.GetString());
    std::vector<uint8_t> utf16;
    LeWriter nameWriter(utf16);
    nameWriter.Utf16(name);
    size_t units = std::min<size_t>(utf16.size() / 2, kChannelPropsNameUnits);
    // A surrogate pair is never split at the cut.
    if (units < utf16.size() / 2 && units > 0) {
        uint16_t const last = platform::le::GetU16(utf16.data() + 2 * (units - 1));
        if (last >= 0xD800 && last <= 0xDBFF)
            --units;
    }
    out.I32(recordVersion);
    out.U8(uint8_t(units));
    out.Bytes(utf16.data(), 2 * units);
    out.I32(16);
    SMeasuringUnitPOD const& unit = m_unit.pod();
    out.U32(unit.unit());
    out.I16(unit.exponent());
    out.I16(unit.power());
    out.F32(unit.logref());
    out.U32(unit.flags());
    out.I32(m_signalId);
    out.I32(m_signalType);
    out.F32(m_calibFactor);
    out.F32(m_logRef);
    out.F32(m_scaleFactor);
    out.I32(m_dataType);
    out.I32(m_kind);
    out.I32(m_pulsesPerRev);
    out.F32(m_dcOffset);
    out.Utf16Fixed(m_vyrName, kChannelPropsVyrUnits);
}

bool CAudioChannelProps::ReadNameAndUnit(LeReader& in, int version) {
    if (version <= 3) {
        m_name = ChannelPropsCp1252Text(in);
        CString const unitText = ChannelPropsCp1252Text(in);
        if (!unitText.IsEmpty())
            m_unit.set(unitText.GetString());
        return in.ok();
    }
    uint8_t const n = in.U8();
    m_name = CString(in.Utf16(n).c_str());
    SMeasuringUnitPOD unit;
    if (version <= 5) {
        unit.unit(in.U32());
        unit.exponent(in.I16());
        unit.power(in.I16());
        unit.logref(in.F32());
        unit.flags(0);
    } else {
        int32_t const size = in.I32();
        if (size < 0 || !in.fits(uint64_t(size), 1))
            return false;
        // A record of another size: its first 16 bytes (missing ones zero), the rest skipped.
        uint8_t bytes[16] = {};
        size_t const taken = std::min<size_t>(size_t(size), sizeof bytes);
        in.Bytes(bytes, taken);
        in.Skip(size_t(size) - taken);
        LeReader fields(bytes, sizeof bytes);
        unit.unit(fields.U32());
        unit.exponent(fields.I16());
        unit.power(fields.I16());
        unit.logref(fields.F32());
        unit.flags(fields.U32());
    }
    m_unit.set(unit);
    return in.ok();
}

bool CAudioChannelProps::ReadFromFile(LeReader& in) {
    int const version = in.I32();
    if (!in.ok() || version < 0)
        return false;
    if (!ReadNameAndUnit(in, version))
        return false;
    m_signalId = in.I32();
    m_signalType = in.I32();
    m_calibFactor = in.F32();
    m_logRef = in.F32();
    if (version >= 1)
        m_scaleFactor = in.F32();
    if (version >= 2)
        m_dataType = in.I32();
    if (version == 2)
        m_kind = (m_dataType == 3 || m_dataType == 6) ? 1 : 0;
    if (version >= 3)
        m_kind = in.I32();
    if (version >= 5)
        m_pulsesPerRev = in.I32();
    if (version >= 7)
        m_dcOffset = in.F32();
    if (version >= 8) {
        std::wstring const vyr = in.Utf16Fixed(kChannelPropsVyrUnits);
        SetVyrChannelName(vyr.c_str());
    }
    if (version >= 9)
        m_rangeValue = in.F32();
    else
        m_rangeValue = IsAnalogChannel() ? 29.6f : 0.0f;
    return in.ok();
}

void CAudioChannelProps::WriteToSeaList(CResourceEntry* entry) const {
    entry->SetString(m_name, 0);
    entry->SetInt(m_signalId, 1);
    entry->SetInt(m_signalType, 2);
    entry->SetInt(m_dataType, 3);
    entry->SetInt(m_kind, 4);
    entry->SetInt(m_editorFlags, 5);
}

bool CAudioChannelProps::ReadFromSeaList(CResourceEntry const* constEntry) {
    Reset();
    auto* entry = const_cast<CResourceEntry*>(constEntry);
    unsigned const n = entry->NValues();
    if (n > 0)
        m_name = entry->GetString(0);
    int* const fields[] = {&m_signalId, &m_signalType, &m_dataType, &m_kind, &m_editorFlags};
    for (unsigned i = 1; i < n && i <= 5; ++i)
        *fields[i - 1] = entry->GetInt(i);
    return true;
}

void CAppSigInfo::set(int id, wchar_t const* name, int a, int b, int c) {
    m_id = id;
    m_name = name;
    m_attr[0] = a;
    m_attr[1] = b;
    m_attr[2] = c;
}

namespace {

constexpr int32_t kCanDecoderTextLimit = 519;

void CanDecoderWriteText(LeWriter& out, CString const& text) {
    std::string utf8 = platform::WideToUtf8(text.GetString());
    if (utf8.size() > size_t(kCanDecoderTextLimit))
        utf8.resize(size_t(kCanDecoderTextLimit));
    out.I32(int32_t(utf8.size()));
    if (!utf8.empty()) {
        out.Bytes(utf8.data(), utf8.size());
        out.U8(0);
    }
}

// Texts over the limit are cut; the bytes beyond it are passed over.
bool CanDecoderReadText(LeReader& in, CString& text) {
    int32_t const length = in.I32();
    if (!in.ok() || length < 0 || !in.fits(uint64_t(length) + 1, 1))
        return false;
    text.Empty();
    if (length == 0)
        return true;
    uint8_t const* bytes = in.View(size_t(length) + 1);
    size_t used = std::min<size_t>(size_t(length), size_t(kCanDecoderTextLimit));
    used = std::strlen(std::string(reinterpret_cast<char const*>(bytes), used).c_str());
    text = CString(platform::Utf8ToWide(std::string_view(reinterpret_cast<char const*>(bytes), used)).c_str());
    return true;
}

}  // namespace

bool CCanDecoderInfo::WriteToFile(LeWriter& out) const {
    out.I32(0);
    out.I32(m_id);
    out.I32(m_number);
    CanDecoderWriteText(out, m_text1);
    CanDecoderWriteText(out, m_xmlPath);
    out.I32(0);
    return out.ok();
}

bool CCanDecoderInfo::ReadFromFile(LeReader& in) {
    in.I32();
    m_id = in.I32();
    m_number = in.I32();
    if (!CanDecoderReadText(in, m_text1) || !CanDecoderReadText(in, m_xmlPath))
        return false;
    in.I32();
    return in.ok();
}

wchar_t const* CueSourceText(int kind) {
    static wchar_t const* const texts[] = {L"Insert/Remove", L"Mode",    L"Measure",
                                           L"Ratio/Diff",    L"SGW/EGW", L"Cut mark"};
    return kind >= 0 && kind <= 5 ? texts[kind] : L"(unknown)";
}

unsigned long CueSourceColor(int kind) {
    // Scope colour indices.
    static int const colours[] = {3, 7, 4, 11, 15, 5};
    return Farbtabellen::ScopeFarbe(kind >= 0 && kind <= 5 ? colours[kind] : 28);
}

CAudioChannelPropsList& CAudioChannelPropsList::operator=(CAudioChannelPropsList const& other) {
    if (this == &other)
        return *this;
    if (Count() != other.Count())
        Resize(other.Count());
    for (unsigned i = 0; i < Count(); ++i)
        *At(i) = *other.At(i);
    return *this;
}

bool CAudioChannelPropsList::operator==(CAudioChannelPropsList const& other) const {
    if (Count() != other.Count())
        return false;
    for (unsigned i = 0; i < Count(); ++i)
        if (!At(i)->SameChannel(*other.At(i)))
            return false;
    return true;
}

void CAudioChannelPropsList::WriteToSeaList(CResourceList& list) const {
    list.RemoveAll();
    for (unsigned i = 0; i < Count(); ++i)
        if (CResourceEntry* line = list.AddLineTail())
            At(i)->WriteToSeaList(line);
}

void CAudioChannelPropsList::ReadFromSeaList(CResourceList& list) {
    Clear();
    if (list.IsEmpty())
        return;
    Resize(list.NrElements());
    for (unsigned i = 0; i < Count(); ++i)
        if (CResourceEntry const* line = list.GetLineByIndex(i))
            At(i)->ReadFromSeaList(line);
}

}  // namespace AudioFile
