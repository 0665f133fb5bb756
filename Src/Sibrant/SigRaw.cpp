#include "Sibrant/SigRaw.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/CodePage.h"
#include "platform/core/File.h"

#include <algorithm>
#include <cstring>
#include <new>

IMPLEMENT_DYNAMIC(CSigRaw, CObject)
IMPLEMENT_DYNAMIC(CSignal, CSigRaw)

namespace {

constexpr std::align_val_t kBlockAlignment{128};
constexpr size_t kRawNameField = 40;
constexpr size_t kMaxNameBytes = 499;

uint32_t* AllocateBlock(unsigned n) {
    return static_cast<uint32_t*>(::operator new[](size_t(n == 0 ? 1 : n) * 4, kBlockAlignment, std::nothrow));
}

void FreeBlock(uint32_t* p) {
    if (p)
        ::operator delete[](p, kBlockAlignment);
}

}  // namespace

namespace sigfile {
bool ReadExactly(CFile& file, void* buffer, unsigned n) { return n == 0 || file.Read(buffer, n) == n; }

}  // namespace sigfile

// ---- CSigRaw ----

CSigRaw::CSigRaw() = default;

CSigRaw::CSigRaw(unsigned n) { Malloc(n); }

CSigRaw::CSigRaw(CSigRaw const& o) : CObject(), m_third(o.m_third) {
    // Every element is copied over: no zeroing first.
    if (Reserve(o.m_length) && o.m_length)
        std::memcpy(m_data, o.m_data, size_t(o.m_length) * 4);
}

CSigRaw::~CSigRaw() { Free(); }

CSigRaw& CSigRaw::operator=(CSigRaw const& o) {
    // Every element is copied over: no zeroing first.
    if (this != &o && Reserve(o.m_length)) {
        m_third = o.m_third;
        if (o.m_length)
            std::memcpy(m_data, o.m_data, size_t(o.m_length) * 4);
    }
    return *this;
}

void CSigRaw::InitRawHeader() {
    m_sigId = sigKindRaw;
    m_third = 1;
    m_length = 0;
    m_capacity = 0;
    m_data = nullptr;
    m_block = nullptr;
    m_copyData = 1;
    m_owns = false;
}

uint32_t* CSigRaw::Malloc(unsigned n) {
    if (Reserve(n) && n)
        std::memset(m_data, 0, size_t(n) * 4);
    return m_data;
}

uint32_t* CSigRaw::Reserve(unsigned n) {
    if (!m_owns || m_capacity < n) {
        Free();
        uint32_t* block = AllocateBlock(n);
        if (!block)
            return nullptr;
        m_block = m_data = block;
        m_capacity = n;
        m_owns = true;
    }
    m_length = n;
    return m_data;
}

void CSigRaw::Free() {
    if (m_owns)
        FreeBlock(m_block);
    m_block = m_data = nullptr;
    m_length = 0;
    m_capacity = 0;
    m_owns = false;
}

void CSigRaw::SetBuffer(uint32_t* p, long n) {
    Free();
    m_data = p;
    m_length = p ? static_cast<unsigned>(n) : 0;
}

void CSigRaw::CopyToRealData() {
    if (m_owns || !m_data)
        return;
    uint32_t* block = AllocateBlock(m_length);
    if (!block)
        return;
    std::memcpy(block, m_data, size_t(m_length) * 4);
    m_block = m_data = block;
    m_capacity = m_length;
    m_owns = true;
}

bool CSigRaw::Resize(unsigned n) {
    if (m_length == 0)
        return Malloc(n) != nullptr;
    if (n > m_length) {
        if (!m_owns)
            return false;
        if (m_capacity < n) {
            uint32_t* block = AllocateBlock(n);
            if (!block)
                return false;
            std::memset(block, 0, size_t(n) * 4);
            std::memcpy(block, m_data, size_t(m_length) * 4);
            FreeBlock(m_block);
            m_block = m_data = block;
            m_capacity = n;
        } else {
            std::memset(m_data + m_length, 0, size_t(n - m_length) * 4);
        }
    }
    m_length = n;
    return true;
}

void CSigRaw::Nullsetzen() {
    if (m_length)
        std::memset(m_data, 0, size_t(m_length) * 4);
}

void CSigRaw::ShiftData(int k) {
    if (k == 0 || m_length == 0)
        return;
    unsigned shift = static_cast<unsigned>(k > 0 ? k : -k);
    if (shift >= m_length) {
        Nullsetzen();
        return;
    }
    size_t keep = m_length - shift;
    if (k > 0) {
        std::memmove(m_data + shift, m_data, keep * 4);
        std::memset(m_data, 0, size_t(shift) * 4);
    } else {
        std::memmove(m_data, m_data + shift, keep * 4);
        std::memset(m_data + keep, 0, size_t(shift) * 4);
    }
}

// ---- CSignal ----

CSignal::CSignal() { m_name.reserve(40); }

CSignal::CSignal(unsigned n) : CSigRaw(n) { m_name.reserve(40); }

CSignal::CSignal(CSignal const& o, bool deepCopyExtName)
    : CSigRaw(o), CViewable(), m_xUnit(o.m_xUnit), m_yUnit(o.m_yUnit), m_infoId(o.m_infoId), m_color(o.m_color),
      m_name(o.m_name) {
    InitHeader(o, deepCopyExtName);
}

CSignal::~CSignal() { ReleaseExtData(); }

CSignal& CSignal::operator=(CSignal const& o) {
    if (this != &o) {
        CSigRaw::operator=(o);
        m_name = o.m_name;
        m_xUnit = o.m_xUnit;
        m_yUnit = o.m_yUnit;
        m_infoId = o.m_infoId;
        InitHeader(o, true);
    }
    return *this;
}

bool CSignal::CopyInfo(CSignal const& o) {
    if (this == &o)
        return false;
    m_name = o.m_name;
    m_infoId = o.m_infoId;
    InitHeader(o, false);
    return true;
}

void CSignal::InitHeader(CSignal const& o, bool deepCopyExtName) {
    m_extName = deepCopyExtName ? CString(o.m_extName.GetString()) : o.m_extName;
    ReleaseExtData();
}

void CSignal::InitHeader() { ClearNames(); }

void CSignal::ClearNames() {
    m_name.clear();
    ClearUnits();
}

void CSignal::ClearUnits() {
    m_xUnit.clear();
    m_yUnit.clear();
}

void CSignal::ReleaseExtData() {
    if (m_ownsExtData)
        delete static_cast<CObject*>(m_extData);
    m_extData = nullptr;
    m_ownsExtData = false;
}

void CSignal::AttachExtData(CObject* p) {
    m_extData = p;
    m_ownsExtData = true;
}

void CSignal::SetName(wchar_t const* s) { m_name = s ? s : L""; }

void CSignal::AppendToName(wchar_t const* s) {
    if (s)
        m_name += s;
}

char const* CSignal::NameA() const {
    thread_local std::string buffer;
    buffer = m_name.empty() ? std::string() : platform::CutUtf8(platform::WideToUtf8(m_name), kMaxNameBytes);
    return buffer.c_str();
}

void CSignal::SetNameA(char const* s) {
    std::wstring wide = platform::Utf8ToWide(s ? s : "");
    if (wide.size() > kMaxNameBytes)
        wide.resize(kMaxNameBytes);
    SetName(wide.c_str());
}

uint32_t* CSignal::Malloc(unsigned n) { return CSigRaw::Malloc(n); }

void CSignal::SetBuffer(uint32_t* p, long n) { CSigRaw::SetBuffer(p, n); }

void CSignal::Free() {
    CSigRaw::Free();
    m_xLen = 0;
}

bool CSignal::Resize(unsigned n) {
    if (!CSigRaw::Resize(n))
        return false;
    m_xLen = n;
    return true;
}

void CSignal::Append(CSignal const& o) {
    unsigned old = DLen();
    unsigned add = o.DLen();
    if (add == 0 || !Resize(old + add))
        return;
    std::memcpy(Data() + old, o.Data(), size_t(add) * 4);
}

void CSignal::ExpandRange(Range& r, Range const& o) {
    r.first.first = std::min(r.first.first, o.first.first);
    r.first.second = std::min(r.first.second, o.first.second);
    r.second.first = std::max(r.second.first, o.second.first);
    r.second.second = std::max(r.second.second, o.second.second);
}

void CSignal::ShrinkRange(Range& r, Range const& o) {
    r.first.first = std::max(r.first.first, o.first.first);
    r.first.second = std::max(r.first.second, o.first.second);
    r.second.first = std::min(r.second.first, o.second.first);
    r.second.second = std::min(r.second.second, o.second.second);
}

bool CSignal::WriteToFile(CFile& file, unsigned version) const {
    if (version == 0)
        return true;
    uint8_t field[kRawNameField] = {};
    std::string name = platform::CutUtf8(NameA(), kRawNameField - 1);
    std::memcpy(field, name.data(), name.size());
    file.Write(field, kRawNameField);
    for (CMeasuringUnit const* unit : {&m_xUnit, &m_yUnit}) {
        CMeasuringUnit copy(*unit);
        if (!copy.is_log())
            copy.logref(0);
        copy.WriteToFile(file);
    }
    return true;
}

bool CSignal::ReadSignalSection(CFile& file, unsigned version, SignalSection& out) {
    if (version != 1 && version != 2)
        return false;
    char field[kRawNameField + 1] = {};
    if (!sigfile::ReadExactly(file, field, kRawNameField))
        return false;
    out.name.assign(field, strnlen(field, kRawNameField));
    return out.xUnit.ReadFromFile(file) && out.yUnit.ReadFromFile(file);
}

void CSignal::TakeSignalSection(SignalSection const& section) {
    SetNameA(section.name.c_str());
    m_xUnit = section.xUnit;
    m_yUnit = section.yUnit;
}

bool CSignal::ReadFromFile(CFile& file, unsigned version) {
    SignalSection section;
    if (!ReadSignalSection(file, version, section))
        return false;
    TakeSignalSection(section);
    return true;
}
