#pragma once
// A registered curve of a scope (its data item, number, colour, pane, visibility and markers) and
// the curve list: drawing order, lookup by number and pools that recycle curves and markers, so
// that registering and removing curves allocates nothing once the pools are warm.

#include "Sibrant/VisDataItem.h"

#include <cstdint>
#include <utility>
#include <vector>
#include "plot/TraceonEngineExport.h"

namespace traceon {
// Thrown as int by the data operations.
constexpr int kNoDataException = 1;
constexpr int kWrongDataTypeException = 2;
}  // namespace traceon

struct TRACEONENGINE_EXPORT KurvenMarke {
    float X1 = 0, X2 = 0;
    float Reserve1 = 0, Reserve2 = 0;
    int Art = 1;  // 1 point, 2 range
    int Reserve3 = 0;
    wchar_t Text[32] = {};
    uint32_t Farbe = 0x0000FF00;
    uint32_t ArgbFarbe = 0xC000FF00;
    int TextZeile = 0;
};

// Slots 0 .. count-1 hold the objects in use; given-back objects stay for reuse.
template <class T>
class CnObjectPool {
public:
    explicit CnObjectPool(size_t capacity) { m_slots.resize(capacity); }
    CnObjectPool(CnObjectPool const&) = delete;
    CnObjectPool& operator=(CnObjectPool const&) = delete;
    ~CnObjectPool() {
        for (T* object : m_slots)
            delete object;
    }

    T* Take() {
        if (m_count == m_slots.size())
            m_slots.resize(m_slots.size() * 2);
        if (!m_slots[m_count])
            m_slots[m_count] = new T();
        return m_slots[m_count++];
    }
    bool GiveBack(T* object) {
        for (size_t i = 0; i < m_count; ++i)
            if (m_slots[i] == object) {
                std::swap(m_slots[i], m_slots[m_count - 1]);
                --m_count;
                return true;
            }
        return false;
    }
    void Clear() { m_count = 0; }
    size_t InUse() const { return m_count; }
    size_t Capacity() const { return m_slots.size(); }

private:
    std::vector<T*> m_slots;
    size_t m_count = 0;
};

class CnScopeCurveList;

class TRACEONENGINE_EXPORT CnScopeCurve {
public:
    CnScopeCurve() = default;
    CnScopeCurve(CnScopeCurve const&) = delete;
    CnScopeCurve& operator=(CnScopeCurve const&) = delete;
    virtual ~CnScopeCurve();

    CVisDataItem* Daten = nullptr;
    CString ZusatzName;
    bool EigeneKopie = false;
    int Id = 0;
    uint32_t Farbe = 0;
    uint32_t FarbIndex = 0;
    uint32_t Pane = 0;
    bool Sichtbar = true;
    CString Name;
    CnObjectPool<KurvenMarke>* MarkenPool = nullptr;
    std::vector<KurvenMarke*> Marken;  // insertion order; capacity kept for reuse

    void Reset();
    // Throws kNoDataException without an item, kWrongDataTypeException when a copy fails.
    void SetData(CVisDataItem* item, bool copy);
    // Change flags: 1 name, 2 units, 4 data type.
    int NeueDaten(CVisDataItem* item, bool compare);
    void NameSetzen(CString const& name);

    KurvenMarke* AddPointMark(float x, wchar_t const* text, int row);
    KurvenMarke* AddRangeMark(float x1, float x2, wchar_t const* text, int row);
    KurvenMarke* MarkAt(float x) const;
    KurvenMarke* MarkNumber(int n) const;
    bool RemoveMark(float x);
    void RemoveAllMarks();

private:
    friend class CnScopeCurveList;
    void FreeOwnedData();
    KurvenMarke* NewMark(float x1, float x2, int art, wchar_t const* text, int row);

    CnScopeCurve* m_prev = nullptr;  // drawing order links
    CnScopeCurve* m_next = nullptr;
    bool m_listed = false;
};

class TRACEONENGINE_EXPORT CnScopeCurveList {
public:
    using Position = CnScopeCurve*;

    CnScopeCurveList();
    CnScopeCurveList(CnScopeCurveList const&) = delete;
    CnScopeCurveList& operator=(CnScopeCurveList const&) = delete;
    ~CnScopeCurveList();

    CnScopeCurve* NewCurve(int requested, bool atHead);
    CnScopeCurve* KurveSuchen(int id) const;
    int CurveNumber(CVisDataItem const* item) const;
    CnScopeCurve* RemoveCurve(int id);
    void AlleKurvenEntfernen();
    void MoveCurve(CnScopeCurve* curve, int position);
    CnScopeCurve* FirstVisibleCurve(unsigned pane, Position& pos) const;
    CnScopeCurve* NextVisibleCurve(unsigned pane, Position& pos) const;

    CnScopeCurve* Head() const { return m_head; }
    static CnScopeCurve* Next(CnScopeCurve const* curve) { return curve->m_next; }
    size_t Anzahl() const { return m_ids.size(); }
    bool IsEmpty() const { return m_ids.empty(); }

private:
    void Link(CnScopeCurve* curve, bool atHead);
    void Unlink(CnScopeCurve* curve);
    int FreeNumber() const;

    CnObjectPool<CnScopeCurve> m_curvePool{16};
    // Sorted by number: logarithmic lookup without a node allocation per curve.
    std::vector<std::pair<int, CnScopeCurve*>> m_ids;
    CnObjectPool<KurvenMarke> m_markPool{16};
    CnScopeCurve* m_head = nullptr;
    CnScopeCurve* m_tail = nullptr;
};
