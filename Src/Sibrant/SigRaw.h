#pragma once
// Roots of the older curve classes: a raw buffer of 32-bit elements and the named signal.

#include "Sibrant/MeasuringUnit.h"

#include "platform/core/CString.h"
#include "platform/core/Object.h"

#include <cstdint>
#include <string>
#include <utility>
#include "Sibrant/SibrantExport.h"

class CFile;

// Signal kind numbers.
enum : long {
    sigKindRaw = 101,
    sigKindCurve = 102,
    sigKindCurveExt = 1021,
    sigKindPairs = 109,
};

class SIBRANT_EXPORT CSigRaw : public CObject {
    DECLARE_DYNAMIC(CSigRaw)
public:
    CSigRaw();
    explicit CSigRaw(unsigned n);
    CSigRaw(CSigRaw const& o);
    ~CSigRaw() override;
    CSigRaw& operator=(CSigRaw const& o);

    // n zero elements; null (and empty) when the allocation failed.
    uint32_t* Malloc(unsigned n);
    // n elements whose values the caller sets (not zeroed); null (and empty) when the
    // allocation failed.
    uint32_t* Reserve(unsigned n);
    void Free();
    // Borrows p; the signal never frees or grows it.
    void SetBuffer(uint32_t* p, long n);
    void CopyToRealData();
    virtual bool Resize(unsigned n);
    void Nullsetzen();
    // Moves the elements k places towards the end (k > 0) or the front (k < 0), zeros coming in.
    void ShiftData(int k);

    long SigId() const { return m_sigId; }
    void SetSigId(long id) { m_sigId = id; }
    unsigned DLen() const { return m_length; }
    uint32_t* Data() { return m_data; }
    uint32_t const* Data() const { return m_data; }
    void DoCopyData(int v) { m_copyData = v; }
    bool OwnsData() const { return m_owns; }
    unsigned Capacity() const { return m_capacity; }

    bool IsSigCurve() const { return m_sigId == sigKindCurve; }
    bool IsSigCurveAny() const { return m_sigId == sigKindCurve || m_sigId == sigKindCurveExt; }
    bool IsSigCurveExt() const { return m_sigId == sigKindCurveExt; }
    bool IsSigPairs() const { return m_sigId == sigKindPairs; }

protected:
    float* FloatData() { return reinterpret_cast<float*>(m_data); }
    float const* FloatData() const { return reinterpret_cast<float const*>(m_data); }

private:
    void InitRawHeader();

    long m_sigId = sigKindRaw;
    unsigned m_length = 0;
    long m_third = 1;
    uint32_t* m_data = nullptr;
    uint32_t* m_block = nullptr;
    unsigned m_capacity = 0;
    bool m_owns = false;
    int m_copyData = 1;
};

// Three values kept for viewers; nothing here reads them.
class SIBRANT_EXPORT CViewable {
public:
    long m_viewable[3] = {0, 0, 0};
};

class SIBRANT_EXPORT CSignal : public CSigRaw, public CViewable {
    DECLARE_DYNAMIC(CSignal)
public:
    // ((x low, y low), (x high, y high)).
    using Range = std::pair<std::pair<float, float>, std::pair<float, float>>;

    CSignal();
    explicit CSignal(unsigned n);
    CSignal(CSignal const& o, bool deepCopyExtName = true);
    ~CSignal() override;
    CSignal& operator=(CSignal const& o);

    bool CopyInfo(CSignal const& o);

    void SetName(wchar_t const* s);
    void AppendToName(wchar_t const* s);
    wchar_t const* Name() const { return m_name.c_str(); }
    // UTF-8, at most 499 bytes; valid until the next call on this thread.
    char const* NameA() const;
    void SetNameA(char const* s);

    CString const& ExtName() const { return m_extName; }
    void SetExtName(CString const& s) { m_extName = s; }
    void SetExtName(char const* s) { m_extName = CString(platform::FromUtf8(s ? s : "")); }

    unsigned XLen() const { return m_xLen; }
    CMeasuringUnit const& XUnit() const { return m_xUnit; }
    CMeasuringUnit& XUnit() { return m_xUnit; }
    CMeasuringUnit const& YUnit() const { return m_yUnit; }
    CMeasuringUnit& YUnit() { return m_yUnit; }
    void SetXUnit(CMeasuringUnit const& u) { m_xUnit = u; }
    void SetXUnit(CString const& text) { m_xUnit = CMeasuringUnit(text); }
    void SetYUnit(CMeasuringUnit const& u) { m_yUnit = u; }
    void SetYUnit(CString const& text) { m_yUnit = CMeasuringUnit(text); }
    unsigned SigType() const { return m_sigType; }
    void SigType(unsigned t) { m_sigType = t; }
    unsigned InfoID() const { return m_infoId; }
    void SetInfoID(unsigned id) { m_infoId = id; }
    int Color() const { return m_color; }
    void SetColor(int c) { m_color = c; }

    void AttachExtData(CObject* p);
    void AttachExtData(bool own) { m_ownsExtData = own; }
    void SetExtData(void* p) { m_extData = p; }
    void* ExtData() { return m_extData; }
    void const* ExtData() const { return m_extData; }

    uint32_t* Malloc(unsigned n);
    void SetBuffer(uint32_t* p, long n);
    void Free();
    bool Resize(unsigned n) override;

    static void ExpandRange(Range& r, Range const& o);
    static void ShrinkRange(Range& r, Range const& o);
    static unsigned CurrentFileVersion() { return 2; }

    // The record; a failed read leaves the signal unchanged.
    virtual bool WriteToFile(CFile& file, unsigned version) const;
    virtual bool ReadFromFile(CFile& file, unsigned version);

    virtual void Abs() = 0;
    virtual void Clip(float c, bool upper) = 0;
    virtual void Add(float c) = 0;
    virtual void Scale(float c) = 0;
    virtual void CutLeft(float x) = 0;
    virtual void CutRight(float x) = 0;
    virtual void CutLR(float a, float b) = 0;
    virtual float PointDistance(float x, float y, unsigned* index) const = 0;
    virtual bool IsInRange(float x) const = 0;
    virtual float GetValue(float x) const = 0;
    virtual void GetXRange(float& lo, float& hi) const = 0;
    virtual void GetYRange(float& lo, float& hi) const = 0;
    virtual void GetYRangeX(float& lo, float& hi, float x1, float x2) const = 0;
    virtual void GetYRangeXI(float& lo, float& hi, unsigned i1, unsigned i2) const = 0;
    virtual Range YRange() const = 0;

protected:
    // The first section of every curve record, read but not yet taken over.
    struct SignalSection {
        std::string name;
        CMeasuringUnit xUnit;
        CMeasuringUnit yUnit;
    };

    virtual void Append(CSignal const& o) = 0;
    virtual void InitHeader();
    void InitHeader(CSignal const& o, bool deepCopyExtName);
    void ClearNames();
    void ClearUnits();
    void SetXLen(unsigned n) { m_xLen = n; }

    static bool ReadSignalSection(CFile& file, unsigned version, SignalSection& out);
    void TakeSignalSection(SignalSection const& section);

private:
    void ReleaseExtData();

    void* m_extData = nullptr;
    bool m_ownsExtData = false;
    unsigned m_xLen = 0;
    CMeasuringUnit m_xUnit;
    CMeasuringUnit m_yUnit;
    unsigned m_sigType = 0;
    unsigned m_infoId = 0;
    int m_color = 0;
    std::wstring m_name;
    CString m_extName;
};

namespace sigfile {
// Reads exactly n bytes or reports false.
SIBRANT_EXPORT bool ReadExactly(CFile& file, void* buffer, unsigned n);
}  // namespace sigfile
