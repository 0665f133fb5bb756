/*
 * Measurements carry integer ids instead of names, and the collection turns text into ids on entry
 * and ids back into text on display, with one two-way table per kind of name. Each measurement
 * points back to its owning collection, so its name getters depend on that link and on the
 * collection outliving it. Keys of curves take the same route, with six elements looked up one by
 * one. Focus, hiding and grouping are spread over both sides: flags and a group id in the
 * measurement, the focus pointer and the group records in the collection.
 */
#pragma once
// The in-memory index of archived measurements: one reference per measurement with its
// properties, origin and marks, collected with the name tables of types, benches, lines,
// archives and key elements, and with groups; sorted, grouped, hidden, marked and focused by the
// views. Objects live in pools and are reused when archives are indexed again. One thread at a
// time; nothing locks.

#include "archive/ArchivIdNameService.h"
#include "archive/DatenReferenz.h"
#include "archive/PoolArray.h"

#include "Fundrel/IdNameDoubleMap.h"
#include "Sibrant/Clavis.h"

#include "platform/core/CString.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <memory>
#include <vector>

#include "archive/CairnelExport.h"

// The measurement class needs only a pointer to the collection, so this declaration is enough. The
// collection is still incomplete there, which is why getters that go through the owner are only
// declared in that class.
class CMessungReferenzSammlung;
class CMessungGruppenInfo;

class CAIRNEL_EXPORT CMessungGruppenInfo : public CObject {
    DECLARE_DYNAMIC(CMessungGruppenInfo)
public:
    CMessungGruppenInfo() = default;
    ~CMessungGruppenInfo() override;

    // An ungrouped measurement carries the same -1 in m_group, so -1 must not become the id of a
    // real group.
    int m_id = -1;
    CString m_name;
    int m_attributeA = 14;
    int m_attributeB = 2;
    bool m_hidden = false;
    int m_position = 0;
};

class CAIRNEL_EXPORT CMessungReferenz : public CObject {
    DECLARE_DYNAMIC(CMessungReferenz)
public:
    CMessungReferenz() = default;
    explicit CMessungReferenz(CMessungReferenzSammlung* owner) { Reset(owner); }
    // Both copy operations are written by hand, so a newly added field is not copied by itself.
    // Unless the implementation names it, it keeps its initialiser in a copied object and its old
    // value after an assignment.
    CMessungReferenz(CMessungReferenz const& other);
    CMessungReferenz& operator=(CMessungReferenz const& other);
    ~CMessungReferenz() override;

    // The member initialisers below take effect only at construction. An object taken again from
    // the pool depends on this call for its starting values, so a new field has to be considered
    // here as well.
    void Reset(CMessungReferenzSammlung* owner);
    // Type, base type, bench and line arrive as text but are stored as ids, and those ids have
    // meaning only in the tables of the owning collection.
    void EigenschaftenSetzen(int64_t time, CString const& serial, CString const& type, CString const& baseType,
                             CString const& bench, CString const& line);
    void ErgebnisSetzen(int result, int kind, int testProps);
    void HerkunftSetzen(int primaryKey, int archiveId, uint64_t startInFile);
    void ZeitzonenKorrekturSetzen(int minutes);
    // The time text is formed anew at its next use (format, time-zone correction, language).
    void ZeitTextBilden() { m_timeTextGebildet = false; }
    // The index goes straight into m_extra without a check, so i must be 0, 1 or 2. The same holds
    // for the next three methods.
    void ExtraLabelSetzen(unsigned i, CString const& text) { m_extra[i] = text; }
    void ExtraLabelLeeren(unsigned i) { m_extra[i].Empty(); }
    CString const& ExtraLabel(unsigned i) const { return m_extra[i]; }
    CString const& ZusatzInfo(unsigned i) const { return m_extra[i]; }
    // Changes this object's flag only; the collection's m_focus pointer stays as it was. A caller
    // using this directly has to keep the two in step.
    void FokusSetzen(bool on) { m_focus = on; }
    void Markieren(bool on) { m_marked = on; }
    void Verbergen(bool on) { m_hidden = on; }
    // Stores the id without checking that such a group exists; -1 means no group.
    void GruppeSetzen(int group) { m_group = group; }
    void SetzeQmr73Messung(bool on);
    // The mark is the top bit of the property flags: 0x80000005 gives true, 0x00000005 gives
    // false. Code that compares TestPropsFlags as a whole sees this bit too. A negative int
    // converted to these flags has it set, as -2147483643 becomes 0x80000005.
    bool IstQmr73Messung() const { return (m_testProps & 0x80000000u) != 0; }

    int MRefId() const { return m_id; }
    int64_t Zeitpunkt() const { return m_time; }
    // Built from the raw time; the correction in m_zone is not applied here.
    CTime Zeitstempel() const { return CTime(m_time); }
    // Formed on first use after a change: most loaded measurements are never shown.
    CString const& ZeitText() const;
    CString const& Seriennummer() const { return m_serial; }
    int TypId() const { return m_type; }
    int BasistypId() const { return m_baseType; }
    int PrfstdId() const { return m_bench; }
    int LinienId() const { return m_line; }
    int BewertungCode() const { return m_result; }
    int MessArtCode() const { return m_kind; }
    uint32_t TestPropsFlags() const { return m_testProps; }
    int PkIdent() const { return m_primaryKey; }
    int ArchivId() const { return m_archive; }
    uint64_t StartImFile() const { return m_start; }
    CString const& HerkunftText() const { return m_origin; }
    bool HatFokus() const { return m_focus; }
    bool IstMarkiert() const { return m_marked; }
    bool IstVerborgen() const { return m_hidden; }
    int GruppenId() const { return m_group; }
    int ZeitzonenKorrektur() const { return m_zone; }
    CMessungReferenzSammlung* DieSammlung() const { return m_owner; }

    CString const& TypName() const;
    CString const& BasTypName() const;
    CString const& PrfstdName() const;
    CString const& LinienName() const;
    CString const& BewertungText() const;
    CString const& MessArtText() const;
    CString const& GruppenName() const;
    CMessungGruppenInfo* Gruppe() const;
    bool ArchivNamenNennen(CString& out) const;
    CString const& TestPropsText() const;
    CString const& InfoTitel(int i) const;
    CString const& InfoWert(int i) const;

    bool operator<(CMessungReferenz const& other) const;
    bool operator>(CMessungReferenz const& other) const;
    bool operator==(CMessungReferenz const& other) const;
    bool operator!=(CMessungReferenz const& other) const { return !(*this == other); }
    bool HatEigenschaften(int64_t time, CString const& serial, CString const& typeName, CString const& benchName,
                          int kind) const;
    wchar_t* ToString(wchar_t* buffer) const;
    wchar_t* ToStringHeader(wchar_t* buffer) const;

private:
    // There is no public setter for m_id, so the collection needs this access to number its
    // measurements.
    friend class CMessungReferenzSammlung;
    void CopyFrom(CMessungReferenz const& other);

    // Not owned, and null in a default-constructed object.
    CMessungReferenzSammlung* m_owner = nullptr;
    int m_id = -1;
    int64_t m_time = 0;
    mutable CString m_timeText;
    // True means m_timeText is current. It starts true beside an empty text, so empty counts as
    // the valid text until ZeitTextBilden clears the flag.
    mutable bool m_timeTextGebildet = true;
    CString m_serial;
    // Ids into the collection's tables; a negative one makes the collection's lookup return its
    // text for "not set".
    int m_type = -1, m_baseType = -1, m_bench = -1, m_line = -1;
    int m_result = 2;
    int m_kind = 0;
    uint32_t m_testProps = 0;
    CString m_extra[3];
    int m_primaryKey = -1;
    int m_archive = -1;
    // A position within one archive, so it identifies a measurement only together with m_archive;
    // FindeMessung therefore takes both.
    uint64_t m_start = 0;
    CString m_origin;
    bool m_focus = false, m_marked = false, m_hidden = false;
    int m_group = -1;
    int m_zone = 0;
    // Mutable so that const getters can fill them. A reference handed out to such a text changes
    // when the text is formed again.
    mutable CString m_propsCache;
    mutable CString m_marksCache;
};

class CAIRNEL_EXPORT CMessungReferenzSammlung {
public:
    enum ZeitFormat_e {
        ZeitFormatKurz = 0,
        ZeitFormatMinuten = 1,
        ZeitFormatSortierbar = 2
    };
    // The values index m_tables, and TabAnzahl gives its size, so it must stay last.
    enum Tabelle {
        TabInfo,
        TabTyp,
        TabBasistyp,
        TabPrfstd,
        TabLinie,
        TabArchiv,
        TabBewertung,
        TabMessart,
        TabClavis0,
        // Leaves room for one table per key element: TabClavis0 is 8, the elements take 8 to 13,
        // and this is 14. A seventh element would need a larger step here and a larger
        // m_lastKeyNames.
        TabSondertext = TabClavis0 + 6,
        TabAnzahl
    };

    CMessungReferenzSammlung();
    ~CMessungReferenzSammlung();
    // Measurements hold a raw pointer to their collection and m_focus points into the pool, so a
    // memberwise copy would refer back to the source.
    CMessungReferenzSammlung(CMessungReferenzSammlung const&) = delete;
    CMessungReferenzSammlung& operator=(CMessungReferenzSammlung const&) = delete;

    // The object stays the property of the pool; the caller must not delete it.
    CMessungReferenz* NeueMessung();
    void MessungEntfernen(CMessungReferenz const* measurement);
    // Drop measurement pointers taken earlier, since the pool may hand the same objects out again
    // for other measurements.
    void Neustart(bool alsoNames);
    unsigned Anzahl() const { return unsigned(m_measurements.Anzahl()); }
    unsigned Size() const { return Anzahl(); }
    bool IsEmpty() const { return Anzahl() == 0; }
    // i is a position in the collection, not the MRefId, and hidden measurements count too. To
    // find a measurement again later, keep its id and use FindeMessungId.
    CMessungReferenz* Messung(unsigned i) const { return m_measurements[i]; }
    CMessungReferenz* operator[](unsigned i) const { return m_measurements[i]; }
    CDatenReferenzBoxContainer& DRefBoxenContainer() { return m_boxes; }
    CDatenReferenzBoxContainer const& DRefBoxenContainer() const { return m_boxes; }

    // Ids are counted per table: the same number from this method and from NameEintragenPrfstd
    // names unrelated things.
    int NameEintragenTyp(CString const& name, int wanted) { return NamenEintragenInfo(m_tables[TabTyp], name, wanted); }
    int NameEintragenBasistyp(CString const& name, int wanted) {
        return NamenEintragenInfo(m_tables[TabBasistyp], name, wanted);
    }
    int NameEintragenPrfstd(CString const& name, int wanted) {
        return NamenEintragenInfo(m_tables[TabPrfstd], name, wanted);
    }
    int NameEintragenLinie(CString const& name, int wanted) {
        return NamenEintragenInfo(m_tables[TabLinie], name, wanted);
    }
    int ArchivEintragen(CString const& name, int wanted) {
        return NamenEintragenInfo(m_tables[TabArchiv], name, wanted);
    }
    // The element's value is added to TabClavis0, so element 2 uses table 10. It must lie in 0 to
    // 5, as 6 would already reach TabSondertext.
    int NamenEintragenClavis(Clavis::qOrder element, CString const& name, int wanted) {
        return NamenEintragenInfo(m_tables[int(TabClavis0) + int(element)], name, wanted);
    }
    CString const& TypName(int id) const { return Name(TabTyp, id); }
    int TypNameId(CString const& name) const { return m_tables[TabTyp].get_id(name); }
    CString const& BTypName(int id) const { return Name(TabBasistyp, id); }
    int BTypNameId(CString const& name) const { return m_tables[TabBasistyp].get_id(name); }
    CString const& PrfstdName(int id) const { return Name(TabPrfstd, id); }
    int PrfstdNameId(CString const& name) const { return m_tables[TabPrfstd].get_id(name); }
    CString const& LinienName(int id) const { return Name(TabLinie, id); }
    int LinienNameId(CString const& name) const { return m_tables[TabLinie].get_id(name); }
    // Goes directly to the table, unlike TypName, so a negative id is not replaced by m_notSet
    // here. The key element, rating and kind lookups below do the same.
    CString const& ArchivName(int id) const { return m_tables[TabArchiv].get_name(id); }
    int ArchivId(CString const& name) const { return m_tables[TabArchiv].get_id(name); }
    CString const& ClavisName(Clavis::qOrder element, int id) const {
        return m_tables[int(TabClavis0) + int(element)].get_name(id);
    }
    int ClavisNameId(Clavis::qOrder element, CString const& name) const {
        return m_tables[int(TabClavis0) + int(element)].get_id(name);
    }
    CString const& BewertungName(int code) const { return m_tables[TabBewertung].get_name(code); }
    CString const& MessartName(int code) const { return m_tables[TabMessart].get_name(code); }
    CString const& InfoTitel(int i) const { return m_tables[TabInfo].get_name(i); }
    CString const& Sondertext(int i) const { return m_tables[TabSondertext].get_name(i); }
    CString const& NichtGesetzt() const { return m_notSet; }
    int ExtraLabelTitelSetzen(unsigned i, CString const& title);

    // Six parameters of one type: the compiler does not notice swapped arguments, and a name would
    // then be entered under the wrong key element.
    void ClavisBilden(CClavis& key, wchar_t const* mode, wchar_t const* instrument, wchar_t const* channel,
                      wchar_t const* location, wchar_t const* parameter, wchar_t const* sensor);
    void ClavisBilden(CClavis& key, CStringClavis const& names);
    bool ClavisNamenBilden(CStringClavis& out, CClavis const& key) const;

    CMessungGruppenInfo* GruppeAnlegen();
    bool GruppeLoeschen(int id);
    CMessungGruppenInfo* GruppeZu(int id) const;
    // Takes a position in the list, whereas GruppeZu takes the group's id.
    CMessungGruppenInfo* GruppeNr(unsigned i) const { return m_groups[i]; }
    unsigned GruppenAnzahl() const { return unsigned(m_groups.Anzahl()); }
    CString const& GruppenName(int id) const;
    int GruppenId(CString const& name) const;
    void GruppeAusblenden(int id, bool hide);
    bool GruppeIstAusgeblendet(int id);
    bool GruppenOrdnungAendern(int id, bool up);

    CMessungReferenz* FokusMessung() const { return m_focus; }
    void FokusMessungSetzen(CMessungReferenz* measurement);

    unsigned AnzahlSichtbare() const;
    int ErsterSichtbarerIndex() const;
    // The position lives in the caller's variable, so the collection keeps no state for the walk.
    // Sorting or removing in between makes that position point elsewhere.
    CMessungReferenz* NaechsteSichtbareMessung(int& index) const;

    // Measurements without a primary key all hold -1, so searching for -1 identifies none in
    // particular.
    CMessungReferenz* FindeMessung(int primaryKey) const;
    CMessungReferenz* FindeMessung(int archiveId, uint64_t startInFile) const;
    // Has a name of its own because an overload taking one int already searches by primary key.
    CMessungReferenz* FindeMessungId(int id) const;
    CMessungReferenz* FindeMessung(int64_t time, CString const& serial, CString const& typeName,
                                   CString const& benchName, int kind) const;

    void Sortieren(int column, int direction);
    int Sortiervergleich(CMessungReferenz const* a, CMessungReferenz const* b, int column, bool ascending) const;
    int SortierInfo() const { return m_sortColumn; }
    bool SortierRichtung() const { return m_ascending; }
    // Only clears the flag; the order stays until the next sort. Inline setters such as
    // GruppeSetzen and ExtraLabelSetzen do not call this, so whoever changes a value that is
    // sorted by has to.
    void SortierungInvalidieren() { m_sorted = false; }

    // Each measurement caches its time text, so storing a new format is not enough: ZeitTextBilden
    // has to run on the measurements before they show it.
    void ZeitFormatSetzen(ZeitFormat_e format);
    ZeitFormat_e ZeitFormat() const { return m_timeFormat; }
    void BeiSprachenwechsel();
    void DebugDump(wchar_t const* title, unsigned maxRows) const;

    static CString const& Strich();

protected:
    int NamenEintragenInfo(CIdNameDoubleMap& table, CString const& name, int wanted);

private:
    // For example, a measurement whose m_bench is still -1 gets m_notSet without any table access,
    // while id 4 is looked up in TabPrfstd.
    CString const& Name(int table, int id) const { return id < 0 ? m_notSet : m_tables[table].get_name(id); }

    CPoolArray<CMessungReferenz> m_measurements{256};
    // Counts from 0, so an assigned id differs from the -1 of an unnumbered measurement.
    int m_nextId = 0;
    CDatenReferenzBoxContainer m_boxes;
    CIdNameDoubleMap m_tables[TabAnzahl];
    CPoolArray<CMessungGruppenInfo> m_groups{16};
    ZeitFormat_e m_timeFormat = ZeitFormatKurz;
    int m_sortColumn = 0;
    bool m_ascending = true;
    bool m_sorted = false;
    // Handed out by reference, so it must live as long as the collection, and a change to it shows
    // through references already given out.
    CString m_notSet;
    // Points into the pool and owns nothing; it must be cleared or moved when its measurement is
    // removed or the pool is restarted.
    CMessungReferenz* m_focus = nullptr;
    // The last name looked up per key element, with its id and the table's stamp then: the
    // curves of a test mostly share their names.
    struct CLetzterName {
        // A copy of its own, because the looked-up name comes as a view whose characters may be
        // gone by the next call.
        std::wstring name;
        int id = -1;
        // The remembered id counts only while the table still has this stamp. If the name was
        // stored with id 3 at stamp 7, the same name at stamp 7 gives 3 at once, but at stamp 8 it
        // must be looked up again.
        std::uint64_t stamp = 0;
    };
    CLetzterName m_lastKeyNames[6];
    // The id of key element `i` named `name`, entered when new; -1 for no name.
    int ClavisElementId(unsigned i, std::wstring_view name);
};
