/*
 * Keeps what was read for the measurements in three layers that point at each other. A container
 * hands out boxes and files them in lists by instrument and by instrument with parameter; a box
 * carries the type, key and unit that its references share; a reference carries the numbers and
 * text of one measurement. A reference has no type or key of its own, as those values live in its
 * box. The box also keeps a lookup from measurement to reference, which must follow when a
 * reference changes its measurement.
 */
#pragma once
// The stored quantities of the indexed measurements: one box per kind of quantity and key, with
// one reference per measurement that holds it and the values read for that measurement; the
// boxes of a collection are found by key through an index by instrument and one by instrument
// and parameter. One thread at a time.

#include "archive/PoolArray.h"

#include "Sibrant/Clavis.h"
#include "Sibrant/MeasuringUnit.h"

#include "platform/core/CString.h"
#include "platform/core/Object.h"

#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "archive/CairnelExport.h"

class CDatenReferenzBox;
class CMessungReferenz;
class CMessungReferenzSammlung;
class CStringClavis;

// Both pointers start out null, so a reference made by the default constructor belongs to no box
// and no measurement until they are set.
class CAIRNEL_EXPORT CDatenReferenz : public CObject {
    DECLARE_DYNAMIC(CDatenReferenz)
public:
    CDatenReferenz() = default;
    ~CDatenReferenz() override;

    void Neustart(CDatenReferenzBox* box);
    // The box finds references by measurement, so a change made here has to reach the box's
    // MessungGewechselt; otherwise its index would still name the reference under the measurement
    // it had before.
    void MessungSetzen(CMessungReferenz* measurement);
    // Changes the value alone; limit, position and learned mean keep what they held, whereas
    // FWerteSetzen takes all four.
    void FWertSetzen(float value) { m_value = value; }
    void FWerteSetzen(float value, float limit, float position, float learnedMean);
    void StartImFile(uint64_t start) { m_start = start; }
    void TextWertSetzen(CString const& text) { m_text = text; }

    float FWert() const { return m_value; }
    float FGrenze() const { return m_limit; }
    float FPosition() const { return m_position; }
    float FLernMW() const { return m_learnedMean; }
    uint64_t StartImFile() const { return m_start; }
    // Returns the member itself, so a text held by reference changes with the next TextWertSetzen
    // and ends with this object.
    CString const& TextWert() const { return m_text; }
    CDatenReferenzBox* DieBox() const { return m_box; }
    CMessungReferenz* Messung() const { return m_measurement; }

    int BoxTyp() const;
    int DatenTyp() const;
    CString const& IdentName() const;
    CClavis const& Clavis() const;
    bool HatFokus() const;
    bool IstMarkiert() const;
    bool IstVerborgen() const;
    int SortierVergleich(CDatenReferenz const* other, int column) const;

private:
    CDatenReferenzBox* m_box = nullptr;
    CMessungReferenz* m_measurement = nullptr;
    uint64_t m_start = 0;
    float m_value = 0.0f, m_limit = 0.0f, m_position = 0.0f, m_learnedMean = 0.0f;
    CString m_text;
};

class CAIRNEL_EXPORT CDatenReferenzBox : public CObject {
    DECLARE_DYNAMIC(CDatenReferenzBox)
public:
    // Sort columns of the references' own values.
    enum Spalte {
        SpalteText = 129,
        SpalteWert = 130,
        SpalteGrenze = 131,
        SpaltePosition = 132
    };

    explicit CDatenReferenzBox(CMessungReferenzSammlung* owner = nullptr) : m_owner(owner) {}
    // The index holds pointers to the references of one box; copied member by member, it would
    // lead lookups in the new box to the references of the other.
    CDatenReferenzBox(CDatenReferenzBox const& other);
    ~CDatenReferenzBox() override;

    void Neustart(CMessungReferenzSammlung* owner);
    CDatenReferenz* NeueReferenz();
    CDatenReferenz* NeueReferenzEindeutig(CMessungReferenz const* measurement);
    CDatenReferenz* DRefZurMessung(CMessungReferenz const* measurement) const;
    bool ReferenzEntfernen(CDatenReferenz* reference);
    bool ReferenzEntfernen(CMessungReferenz const* measurement);
    unsigned Anzahl() const { return unsigned(m_references.Anzahl()); }
    unsigned Count() const { return Anzahl(); }
    bool IsEmpty() const { return Anzahl() == 0; }
    // The number goes to the pool array without a check here, so it has to be below Anzahl().
    CDatenReferenz* DReferenz(unsigned i) const { return m_references[i]; }
    CDatenReferenz* operator[](unsigned i) const { return m_references[i]; }

    void TypSetzen(int boxType, int dataType) {
        m_boxType = boxType;
        m_dataType = dataType;
    }
    int BoxTyp() const { return m_boxType; }
    int DatenTyp() const { return m_dataType; }
    void IdentSetzen(CString const& ident) { m_ident = ident; }
    CString const& IdentName() const { return m_ident; }
    CMeasuringUnit& Einheit() { return m_unit; }
    CMeasuringUnit const& Einheit() const { return m_unit; }
    CMessungReferenzSammlung* DieMRefSammlung() const { return m_owner; }

    CClavis const& Clavis() const { return m_key; }
    // Stores the key and does nothing else. The container files its boxes under instrument and
    // parameter, so a box that is already in its lists is not moved to other lists by this call.
    void Zuordnen(CClavis const& key) { m_key = key; }
    void Zuordnen(CStringClavis const& names);
    void Zuordnen(wchar_t const* mode, wchar_t const* instrument, wchar_t const* channel, wchar_t const* location,
                  wchar_t const* parameter, wchar_t const* sensor);
    // Matches through the key's & operator, whereas PasstExakt compares with ==; the container
    // declares a search for either kind.
    bool PasstZu(CClavis const& key) const { return m_key & key; }
    bool PasstExakt(CClavis const& key) const { return m_key == key; }
    CString const& ClavisText(Clavis::qOrder element) const;
    CString const& Mode() const { return ClavisText(Clavis::qMode); }
    CString const& Instrument() const { return ClavisText(Clavis::qInstrument); }
    CString const& Channel() const { return ClavisText(Clavis::qChannel); }
    CString const& Location() const { return ClavisText(Clavis::qLocation); }
    CString const& Parameter() const { return ClavisText(Clavis::qParameter); }
    CString const& Sensor() const { return ClavisText(Clavis::qSensor); }

    unsigned AnzahlSichtbare() const;
    int ErsterSichtbarerIndex() const;
    CDatenReferenz* NaechsteSichtbareReferenz(int& index) const;
    CDatenReferenz* FindeFokusMessung() const;

    void Sortieren(int column, int direction);
    int SortiertNach() const { return m_sortColumn; }
    int Sortiervergleich(CDatenReferenz const* a, CDatenReferenz const* b, int column) const;

    void MessungenExtralabelSetzen(unsigned i);
    void MessungenExtralabelLeeren(unsigned i);

private:
    friend class CDatenReferenz;
    // Keeps the measurement index right when a reference of this box changes its measurement.
    void MessungGewechselt(CDatenReferenz* reference, CMessungReferenz const* before, CMessungReferenz const* after);
    // Can be const because the index and its flag are mutable: both are derived from m_references
    // and can be built again.
    void IndexVerwerfen() const;

    CPoolArray<CDatenReferenz> m_references{256};
    // The first used reference of each measurement, built at the first lookup after a change it
    // cannot follow (removal, sorting, a second reference of one measurement).
    mutable std::unordered_map<CMessungReferenz const*, CDatenReferenz*> m_index;
    // Needed beside the map because an empty map is also the right index of a box without
    // references, so emptiness cannot tell whether the index was built.
    mutable bool m_indexGueltig = false;
    // Stays at -1, like m_dataType, until TypSetzen gives both together.
    int m_boxType = -1;
    int m_dataType = -1;
    CClavis m_key;
    CString m_ident;
    CMessungReferenzSammlung* m_owner = nullptr;
    CMeasuringUnit m_unit{0};
    int m_sortColumn = 0;
    bool m_ascending = true;
};

class CAIRNEL_EXPORT CDatenReferenzBoxContainer : public CObject {
public:
    using BoxList = std::vector<CDatenReferenzBox*>;

    CDatenReferenzBoxContainer() = default;
    ~CDatenReferenzBoxContainer() override;
    // The maps hold raw pointers to lists that m_lists owns, and the focus may point at the member
    // m_metaInfo, so a copy would refer to parts of the other container.
    CDatenReferenzBoxContainer(CDatenReferenzBoxContainer const&) = delete;
    CDatenReferenzBoxContainer& operator=(CDatenReferenzBoxContainer const&) = delete;

    void MrsAnbinden(CMessungReferenzSammlung* owner);
    unsigned Anzahl() const { return unsigned(m_boxes.Anzahl()); }
    CDatenReferenzBox* Box(unsigned i) const { return m_boxes[i]; }
    std::map<int, BoxList*> const& BoxListenIndex() const { return m_byInstrument; }
    std::map<int64_t, BoxList*> const& BoxListenIndexL() const { return m_byParameter; }

    CDatenReferenzBox* LiefereBox(int boxType, int dataType, CClavis const& key, wchar_t const* ident);
    CDatenReferenzBox* FindeBoxExakt(int boxType, int dataType, CClavis const& key, wchar_t const* ident);
    CDatenReferenzBox* FindePassendeBox(int boxType, int dataType, CClavis const& key, wchar_t const* ident);
    unsigned PassendeBoxenZaehlen(int boxType, int dataType, CClavis const& key) const;
    unsigned SammleBoxen(BoxList& out, int boxType, int dataType, CClavis const& key, bool append) const;
    bool MessungEntfernen(CMessungReferenz const* measurement);
    unsigned Aufraeumen();
    void Neustart();

    CDatenReferenzBox* FokusBox() const { return m_focus; }
    void SetzeFokusBox(CDatenReferenzBox* box) { m_focus = box; }
    // Puts the focus on a box that is a member of this container and not part of m_boxes; a loop
    // over Anzahl() and Box() does not meet it.
    void SetzeFokusMetainfo() { m_focus = &m_metaInfo; }
    CDatenReferenzBox& MetainfoBox() { return m_metaInfo; }
    CDatenReferenzBox const& MetainfoBox() const { return m_metaInfo; }

protected:
    BoxList* DRefBoxListeFuer(int instrument);
    BoxList* DRefBoxListeFuer(int instrument, int parameter);

private:
    // Packs both numbers into one map key with the instrument in the upper 32 bits: instrument 2
    // and parameter 5 give 2 * 4294967296 + 5 = 8589934597. The casts to uint32_t matter for
    // negative numbers: parameter -1 fills just the lower half, where sign extension would set the
    // upper bits too and wipe out the instrument.
    static int64_t ParameterKey(int instrument, int parameter) {
        return int64_t((uint64_t(uint32_t(instrument)) << 32) | uint64_t(uint32_t(parameter)));
    }
    BoxList* NewList();

    CMessungReferenzSammlung* m_owner = nullptr;
    CPoolArray<CDatenReferenzBox> m_boxes{16};
    std::map<int, BoxList*> m_byInstrument;
    std::map<int64_t, BoxList*> m_byParameter;
    // Owns the lists to which both maps hold plain pointers. As each list is allocated by itself,
    // those pointers stay good when this vector grows, but a list dropped here must leave the maps
    // too.
    std::vector<std::unique_ptr<BoxList>> m_lists;
    CDatenReferenzBox* m_focus = nullptr;
    CDatenReferenzBox m_metaInfo;
};
