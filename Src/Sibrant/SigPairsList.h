#pragma once
// An ordered list of pair curves with a reuse pool, searches and reductions on a common grid.

#include "Sibrant/SigPairs.h"

#include "platform/core/List.h"

#include <memory>
#include <vector>
#include "Sibrant/SibrantExport.h"

class SIBRANT_EXPORT CSigPairsList : public CObList {
public:
    using Range = CSignal::Range;

    CSigPairsList();
    ~CSigPairsList() override;
    CSigPairsList(CSigPairsList const&) = delete;
    CSigPairsList& operator=(CSigPairsList const&) = delete;

    CString const& Name() const { return m_name; }
    void SetName(CString const& name) { m_name = name; }

    CSigPairs* GetAt(POSITION pos) { return static_cast<CSigPairs*>(CObList::GetAt(pos)); }
    CSigPairs const* GetAt(POSITION pos) const { return static_cast<CSigPairs const*>(CObList::GetAt(pos)); }
    CSigPairs* GetNext(POSITION& pos) { return static_cast<CSigPairs*>(CObList::GetNext(pos)); }
    CSigPairs const* GetNext(POSITION& pos) const { return static_cast<CSigPairs const*>(CObList::GetNext(pos)); }
    CSigPairs* GetPrev(POSITION& pos) { return static_cast<CSigPairs*>(CObList::GetPrev(pos)); }
    CSigPairs const* GetPrev(POSITION& pos) const { return static_cast<CSigPairs const*>(CObList::GetPrev(pos)); }
    unsigned Anzahl() const { return static_cast<unsigned>(GetCount()); }
    bool IstLeer() const { return IsEmpty() != FALSE; }

    CSigPairs* NeuesObjekt(int n);
    CSigPairs* NeuesObjekt(CSigPairs const* p);
    void AnsEndeSetzen(CSigPairs const* p);
    void InDenVorrat(POSITION pos);
    void AllesInDenVorrat();
    void AllesLoeschen();

    CSigPairs* FindeObjekt(wchar_t const* name) const;
    CSigPairs* FindeObjektZu(float v) const;
    CSigPairs* FindeObjektUngefaehr(float v) const;
    CSigPairs* FindeObjektZuExtData(void const* p) const;
    CSigPairs* FindeObjektZuExtData(void const* p, CSigPairs const* after) const;
    CSigPairs* FindeObjektZuExtData(void* p, CString const& extName) const;

    bool AlleSortiert() const;
    Range XMinMaxBereich() const;
    unsigned MaxNPaare() const;

    CSigPairs Intervalle();
    CSigPairs Mittelwert();
    CSigPairs Maximum();
    CSigPairs Minimum();
    CSigPairs QuadratSumme();
    CSigPairs VerbundAllerPunkte() const;

private:
    CSigPairs* TakeFromSupply();
    // The entries in list order.
    std::vector<CSigPairs*> Entries() const;
    // The grid of Intervalle with y = combine over all entries' values, starting from start.
    template <class Combine>
    CSigPairs Reduce(float start, Combine combine);

    std::vector<std::unique_ptr<CSigPairs>> m_supply;
    unsigned m_top = 0;
    CString m_name;
};
