#pragma once
// An ordered list of windowed curves with a reserve of spare curves, so that a viewer that
// rebuilds its curves many times reuses their storage; forms the mean and the envelope of its
// curves.
//
// Ownership: the list owns every curve in the list and in the reserve and deletes them with
// itself, unless NichtMeineDaten says they belong to someone else. Searches answer null when
// nothing matches. Not for use from several threads at once.

#include "Sibrant/SigCurveArray.h"
#include "Sibrant/SigCurveExt.h"
#include "Sibrant/SigPairsList.h"

#include "platform/core/CString.h"
#include "platform/core/List.h"
#include "legacy/AntrelExport.h"

// The largest point count a list gives a curve of its own accord (16 MB).
inline constexpr int kKurveMaxPunkte = 1 << 22;

class ANTREL_EXPORT CSigCurveList : public CObList {
public:
    CSigCurveList();
    ~CSigCurveList() override;
    CSigCurveList(CSigCurveList const&) = delete;
    CSigCurveList& operator=(CSigCurveList const&) = delete;

    // A spare curve (reset, with storage for n points when n > 0) or a new one, appended;
    // null (nothing taken) for n above kKurveMaxPunkte.
    CSigCurveExt* NeueKurve(int n);
    // A spare or new curve assigned from the source, appended; null for a null source.
    CSigCurveExt* NeueKurve(CSigCurve const* source);
    CSigCurveExt* NeueKurve(CSigCurveExt const* source);
    CSigCurveExt* NeueKurve(CSigCurve const* source, float date);
    CSigCurveList& operator+=(CSigCurve const* source);
    CSigCurveList& operator+=(CSigCurveArray const* array);
    CSigCurveList& Append(CSigCurveArray const* array);
    void AnsEndeSetzen(CSigCurveExt const* curve);

    CSigCurveExt* FindeKurve(wchar_t const* name) const;
    CSigCurveExt* FindeKurve(int id) const;
    CSigCurveExt* FindeKurveZu(float date) const;
    // The curve of the nearest date; of equally near ones the earlier.
    CSigCurveExt* FindeKurveUngefaehr(float date) const;
    CSigCurveExt* FindeKurveZuExtData(void const* data) const;
    // The first match behind after; null when after is not in the list or is the last.
    CSigCurveExt* FindeKurveZuExtData(void const* data, CSigCurveExt const* after) const;
    CSigCurveExt* FindeKurveZuExtData(void const* data, CString const& name) const;

    // out becomes the mean of all curves. Refused (out unchanged) when the curves differ in
    // point count, one is empty, has no finite rising x axis or holds a non-finite sample in its
    // valid range.
    void Mittelwert(CSigCurveExt* out) const;
    // out becomes the upper (max nonzero) or lower envelope; refused as Mittelwert.
    void Maximum(CSigCurveExt* out, int max) const;

    void AllesInDenVorrat();
    void InDenVorrat(POSITION pos);
    void AllesLoeschen();
    void NichtMeineDaten(int flag) { m_notMine = flag; }

    int Anzahl() const { return static_cast<int>(GetCount()); }
    int IstLeer() const { return IsEmpty() ? 1 : 0; }
    CString const& Name() const { return m_name; }
    void SetName(CString const& name) { m_name = name; }
    CSigCurveExt* GetAt(POSITION pos) const { return static_cast<CSigCurveExt*>(CObList::GetAt(pos)); }
    CSigCurveExt* GetNext(POSITION& pos) const { return static_cast<CSigCurveExt*>(CObList::GetNext(pos)); }
    CSigCurveExt* GetPrev(POSITION& pos) const { return static_cast<CSigCurveExt*>(CObList::GetPrev(pos)); }

private:
    CSigCurveExt* TakeSpare();
    // False when the curves cannot be combined index by index (see Mittelwert).
    bool Combinable() const;

    CObList m_reserve;
    int m_notMine = 0;
    CString m_name;
};

// Copies every object of the pair list into target as a curve of n points over the list's
// overall x range, zero outside the object's own range (the curves of target go to its reserve
// first); withExt also passes the objects' attached data and names. An empty list leaves target
// empty. Refused (target unchanged) for a null target, n <= 0 or above kKurveMaxPunkte, and for
// objects without a finite, non-empty overall range.
ANTREL_EXPORT void CopyToCurveList(CSigPairsList const& pairs, CSigCurveList* target, int n, bool withExt);
