/*
 * Groups references to measurements, each with a text and some numbers, into boxes that stand for
 * one type and key. The container finds or makes a box in LiefereBox, the box makes the
 * references, and each reference points back to its box. A reference whose measurement changes
 * tells the box, which keeps an index from measurement to first reference, built at a lookup and
 * dropped when it may no longer fit. The container also files each box in two lists, by instrument
 * and by instrument with parameter, which must stay in step with its boxes.
 */
#include "archive/DatenReferenz.h"

#include "archive/MessungReferenz.h"

#include <algorithm>
#include <cwchar>

IMPLEMENT_DYNAMIC(CDatenReferenz, CObject)
IMPLEMENT_DYNAMIC(CDatenReferenzBox, CObject)

namespace {

// Returns just -1, 0 or 1: Compare(2, 5) is -1. Also applied to the result of wcscmp, which
// promises a sign but no fixed size.
template <class T>
int Compare(T a, T b) {
    return a < b ? -1 : b < a ? 1 : 0;
}

}  // namespace

// ---- CDatenReferenz ---------------------------------------------------------------------------

CDatenReferenz::~CDatenReferenz() = default;

// The box is set before the measurement is cleared, so the new box is the one that hears of the
// change.
void CDatenReferenz::Neustart(CDatenReferenzBox* box) {
    m_box = box;
    MessungSetzen(nullptr);
}

// Clears the start, the numbers and the text even when the same measurement is set again, so call
// FWerteSetzen after this method, not before.
void CDatenReferenz::MessungSetzen(CMessungReferenz* measurement) {
    CMessungReferenz* const before = m_measurement;
    m_measurement = measurement;
    if (m_box != nullptr && before != measurement)
        m_box->MessungGewechselt(this, before, measurement);
    m_start = 0;
    m_value = m_limit = m_position = m_learnedMean = 0.0f;
    m_text.Empty();
}

void CDatenReferenz::FWerteSetzen(float value, float limit, float position, float learnedMean) {
    m_value = value;
    m_limit = limit;
    m_position = position;
    m_learnedMean = learnedMean;
}

// These four values are held by the box, so a reference must have been given one by Neustart.
int CDatenReferenz::BoxTyp() const { return m_box->BoxTyp(); }
int CDatenReferenz::DatenTyp() const { return m_box->DatenTyp(); }
CString const& CDatenReferenz::IdentName() const { return m_box->IdentName(); }
CClavis const& CDatenReferenz::Clavis() const { return m_box->Clavis(); }
// These three need a measurement to be set; FindeFokusMessung tests for null before it calls
// HatFokus.
bool CDatenReferenz::HatFokus() const { return m_measurement->HatFokus(); }
bool CDatenReferenz::IstMarkiert() const { return m_measurement->IstMarkiert(); }
bool CDatenReferenz::IstVerborgen() const { return m_measurement->IstVerborgen(); }

// Text sorts upwards, the three numbers downwards, because their operands are exchanged: with 5
// here and 3 in the other, Compare(3, 5) gives -1 and this reference comes first.
int CDatenReferenz::SortierVergleich(CDatenReferenz const* other, int column) const {
    switch (column) {
    case CDatenReferenzBox::SpalteText: return Compare(std::wcscmp(m_text, other->m_text), 0);
    case CDatenReferenzBox::SpalteWert: return Compare(other->m_value, m_value);
    case CDatenReferenzBox::SpalteGrenze: return Compare(other->m_limit, m_limit);
    case CDatenReferenzBox::SpaltePosition: return Compare(other->m_position, m_position);
    default: return m_measurement->DieSammlung()->Sortiervergleich(m_measurement, other->m_measurement, column, true);
    }
}

// ---- CDatenReferenzBox ------------------------------------------------------------------------

CDatenReferenzBox::CDatenReferenzBox(CDatenReferenzBox const& other)
    : CObject(), m_boxType(other.m_boxType), m_dataType(other.m_dataType), m_key(other.m_key), m_ident(other.m_ident),
      m_owner(other.m_owner), m_unit(other.m_unit), m_sortColumn(other.m_sortColumn), m_ascending(other.m_ascending) {}

CDatenReferenzBox::~CDatenReferenzBox() = default;

// A null owner keeps the present one. The sort column and direction also survive.
void CDatenReferenzBox::Neustart(CMessungReferenzSammlung* owner) {
    if (owner != nullptr)
        m_owner = owner;
    m_references.Neustart();
    IndexVerwerfen();
    m_key.clear();
    m_boxType = m_dataType = -1;
    m_ident.Empty();
    m_unit.clear();
}

CDatenReferenz* CDatenReferenzBox::NeueReferenz() {
    CDatenReferenz* reference = m_references.Neu();
    reference->Neustart(this);
    return reference;
}

CDatenReferenz* CDatenReferenzBox::NeueReferenzEindeutig(CMessungReferenz const* measurement) {
    if (CDatenReferenz* known = DRefZurMessung(measurement))
        return known;
    CDatenReferenz* reference = NeueReferenz();
    // Goes through MessungSetzen so that the box can enter the reference in the index the lookup
    // above has built. Adding many different measurements in a row therefore needs no rebuild for
    // each.
    reference->MessungSetzen(const_cast<CMessungReferenz*>(measurement));
    return reference;
}

// Returns the first reference in the present order. Null asks for the first reference without a
// measurement, which takes a plain search because the index leaves those out.
CDatenReferenz* CDatenReferenzBox::DRefZurMessung(CMessungReferenz const* measurement) const {
    if (measurement == nullptr) {
        for (size_t i = 0; i < m_references.Anzahl(); ++i)
            if (m_references[i]->Messung() == nullptr)
                return m_references[i];
        return nullptr;
    }
    if (!m_indexGueltig) {
        m_index.clear();
        // try_emplace keeps an existing entry, so with one measurement at positions 2 and 5 the
        // index holds position 2.
        for (size_t i = 0; i < m_references.Anzahl(); ++i)
            if (CMessungReferenz const* own = m_references[i]->Messung())
                m_index.try_emplace(own, m_references[i]);
        m_indexGueltig = true;
    }
    auto const found = m_index.find(measurement);
    return found != m_index.end() ? found->second : nullptr;
}

// Needed wherever a change can alter which reference of a measurement comes first.
void CDatenReferenzBox::IndexVerwerfen() const {
    m_indexGueltig = false;
    m_index.clear();
}

// Corrects a valid index in place where that is certain to be right. An invalid one needs no care,
// as the next lookup rebuilds it.
void CDatenReferenzBox::MessungGewechselt(CDatenReferenz* reference, CMessungReferenz const* before,
                                          CMessungReferenz const* after) {
    if (!m_indexGueltig)
        return;
    if (before != nullptr) {
        auto const found = m_index.find(before);
        // Another reference of the same measurement may come next: only a rebuild knows.
        if (found != m_index.end() && found->second == reference)
            return IndexVerwerfen();
    }
    if (after == nullptr)
        return;
    // Only the newest used reference is surely the first of a measurement not yet listed.
    size_t const used = m_references.Anzahl();
    // The entry is tried only if this reference is the last one in use. If the measurement is
    // already listed, try_emplace changes nothing and the index is dropped until the next lookup.
    if (used == 0 || m_references[used - 1] != reference || !m_index.try_emplace(after, reference).second)
        IndexVerwerfen();
}

bool CDatenReferenzBox::ReferenzEntfernen(CDatenReferenz* reference) {
    IndexVerwerfen();
    return m_references.Entfernen(reference);
}

// Removes all references of the measurement, or all without one for null. Each removal drops the
// index, so the next lookup sees only what is left and ends the loop with null.
bool CDatenReferenzBox::ReferenzEntfernen(CMessungReferenz const* measurement) {
    bool removed = false;
    // The removal stands left of the ||, so it runs even when removed is already true.
    while (CDatenReferenz* reference = DRefZurMessung(measurement))
        removed = ReferenzEntfernen(reference) || removed;
    return removed;
}

// Without an owner the key stays as it was.
void CDatenReferenzBox::Zuordnen(CStringClavis const& names) {
    if (m_owner != nullptr)
        m_owner->ClavisBilden(m_key, names);
}

// The instrument comes second here, but fourth in CCurveStore::Zuordnen.
void CDatenReferenzBox::Zuordnen(wchar_t const* mode, wchar_t const* instrument, wchar_t const* channel,
                                 wchar_t const* location, wchar_t const* parameter, wchar_t const* sensor) {
    if (m_owner != nullptr)
        m_owner->ClavisBilden(m_key, mode, instrument, channel, location, parameter, sensor);
}

CString const& CDatenReferenzBox::ClavisText(Clavis::qOrder element) const {
    return m_owner->ClavisName(element, m_key[unsigned(element)]);
}

unsigned CDatenReferenzBox::AnzahlSichtbare() const {
    unsigned count = 0;
    for (size_t i = 0; i < m_references.Anzahl(); ++i)
        count += m_references[i]->IstVerborgen() ? 0 : 1;
    return count;
}

int CDatenReferenzBox::ErsterSichtbarerIndex() const {
    for (size_t i = 0; i < m_references.Anzahl(); ++i)
        if (!m_references[i]->IstVerborgen())
            return int(i);
    return -1;
}

// Start with ErsterSichtbarerIndex and loop while index is not negative. With references 0 and 2
// visible and 1 hidden, the first call returns 0 and sets index to 2, the second returns 2 and
// sets it to -1.
CDatenReferenz* CDatenReferenzBox::NaechsteSichtbareReferenz(int& index) const {
    CDatenReferenz* reference = m_references[size_t(index)];
    int next = index + 1;
    while (next < int(m_references.Anzahl()) && m_references[size_t(next)]->IstVerborgen())
        ++next;
    index = next < int(m_references.Anzahl()) ? next : -1;
    return reference;
}

// Falls back to the first reference, so a result does not prove focus; null comes only from an
// empty box.
CDatenReferenz* CDatenReferenzBox::FindeFokusMessung() const {
    for (size_t i = 0; i < m_references.Anzahl(); ++i)
        if (m_references[i]->Messung() != nullptr && m_references[i]->HatFokus())
            return m_references[i];
    return m_references.Anzahl() > 0 ? m_references[0] : nullptr;
}

// Negative arguments keep the stored setting. Direction 1 is ascending, 0 or a higher number
// descending, so Sortieren(-1, 0) sorts the same column downwards.
void CDatenReferenzBox::Sortieren(int column, int direction) {
    if (column >= 0)
        m_sortColumn = column;
    if (direction >= 0)
        m_ascending = direction == 1;
    IndexVerwerfen();
    // The owning pointers are reordered, not the objects, so pointers to references stay valid
    // while positions change. Equal entries may end up in any order.
    std::unique_ptr<CDatenReferenz>* slots = m_references.Slots();
    std::sort(slots, slots + m_references.Anzahl(),
              [this](auto const& a, auto const& b) { return Sortiervergleich(a.get(), b.get(), m_sortColumn) < 0; });
}

int CDatenReferenzBox::Sortiervergleich(CDatenReferenz const* a, CDatenReferenz const* b, int column) const {
    int result = 0;
    switch (column) {
    case SpalteText: result = Compare(std::wcscmp(a->TextWert(), b->TextWert()), 0); break;
    case SpalteWert: result = Compare(a->FWert(), b->FWert()); break;
    case SpalteGrenze: result = Compare(a->FGrenze(), b->FGrenze()); break;
    case SpaltePosition: result = Compare(a->FPosition(), b->FPosition()); break;
    default: result = m_owner->Sortiervergleich(a->Messung(), b->Messung(), column, true);
    }
    return m_ascending ? result : -result;
}

// If two references share a measurement, the text of the later one is written last.
void CDatenReferenzBox::MessungenExtralabelSetzen(unsigned i) {
    for (size_t r = 0; r < m_references.Anzahl(); ++r)
        if (CMessungReferenz* measurement = m_references[r]->Messung())
            measurement->ExtraLabelSetzen(i, m_references[r]->TextWert());
}

void CDatenReferenzBox::MessungenExtralabelLeeren(unsigned i) {
    for (size_t r = 0; r < m_references.Anzahl(); ++r)
        if (CMessungReferenz* measurement = m_references[r]->Messung())
            measurement->ExtraLabelLeeren(i);
}

// ---- CDatenReferenzBoxContainer ---------------------------------------------------------------

namespace {

// A negative type in the query accepts any type: with -1 and 3, only data type 3 is checked before
// the key.
bool Matches(CDatenReferenzBox const* box, int boxType, int dataType, CClavis const& key) {
    return (boxType < 0 || box->BoxTyp() == boxType) && (dataType < 0 || box->DatenTyp() == dataType) &&
           box->PasstZu(key);
}

}  // namespace

CDatenReferenzBoxContainer::~CDatenReferenzBoxContainer() = default;

// Boxes that exist already keep their owner, as LiefereBox passes m_owner on only when it makes a
// box. Call this first.
void CDatenReferenzBoxContainer::MrsAnbinden(CMessungReferenzSammlung* owner) {
    m_owner = owner;
    m_metaInfo.Neustart(owner);
}

// The maps hold plain pointers to lists owned by m_lists, so a list keeps its address when more
// are added.
CDatenReferenzBoxContainer::BoxList* CDatenReferenzBoxContainer::NewList() {
    m_lists.push_back(std::make_unique<BoxList>());
    return m_lists.back().get();
}

CDatenReferenzBoxContainer::BoxList* CDatenReferenzBoxContainer::DRefBoxListeFuer(int instrument) {
    // For a new instrument operator[] enters null, and the reference lets the new list be stored
    // in that entry. Even a mere search thus leaves an empty list behind.
    BoxList*& list = m_byInstrument[instrument];
    if (list == nullptr)
        list = NewList();
    return list;
}

CDatenReferenzBoxContainer::BoxList* CDatenReferenzBoxContainer::DRefBoxListeFuer(int instrument, int parameter) {
    BoxList*& list = m_byParameter[ParameterKey(instrument, parameter)];
    if (list == nullptr)
        list = NewList();
    return list;
}

// -1 is an ordinary value here, not a wildcard. Instrument and parameter are not compared because
// the list is already chosen by them. A null ident accepts any.
CDatenReferenzBox* CDatenReferenzBoxContainer::FindeBoxExakt(int boxType, int dataType, CClavis const& key,
                                                             wchar_t const* ident) {
    for (CDatenReferenzBox* box : *DRefBoxListeFuer(key.Instrument(), key.Parameter())) {
        CClavis const& own = box->Clavis();
        if (box->BoxTyp() == boxType && box->DatenTyp() == dataType && own.Mode() == key.Mode() &&
            own.Location() == key.Location() && own.Channel() == key.Channel() && own.Sensor() == key.Sensor() &&
            (ident == nullptr || box->IdentName() == ident))
            return box;
    }
    return nullptr;
}

CDatenReferenzBox* CDatenReferenzBoxContainer::FindePassendeBox(int boxType, int dataType, CClavis const& key,
                                                                wchar_t const* ident) {
    auto fits = [&](CDatenReferenzBox const* box) {
        return Matches(box, boxType, dataType, key) && (ident == nullptr || box->IdentName() == ident);
    };
    // Here -1 means any. Without an instrument all boxes are searched, without a parameter the
    // instrument's list, otherwise the shorter list for both.
    if (key.Instrument() == -1) {
        for (size_t i = 0; i < m_boxes.Anzahl(); ++i)
            if (fits(m_boxes[i]))
                return m_boxes[i];
        return nullptr;
    }
    BoxList* list = key.Parameter() == -1 ? DRefBoxListeFuer(key.Instrument())
                                          : DRefBoxListeFuer(key.Instrument(), key.Parameter());
    for (CDatenReferenzBox* box : *list)
        if (fits(box))
            return box;
    return nullptr;
}

// Const, so it uses find on the maps; DRefBoxListeFuer would add a list for an unknown key.
unsigned CDatenReferenzBoxContainer::PassendeBoxenZaehlen(int boxType, int dataType, CClavis const& key) const {
    BoxList const* list = nullptr;
    if (key.Instrument() != -1) {
        if (key.Parameter() == -1) {
            const auto found = m_byInstrument.find(key.Instrument());
            list = found != m_byInstrument.end() ? found->second : nullptr;
        } else {
            const auto found = m_byParameter.find(ParameterKey(key.Instrument(), key.Parameter()));
            list = found != m_byParameter.end() ? found->second : nullptr;
        }
    }
    unsigned count = 0;
    if (list != nullptr) {
        for (CDatenReferenzBox const* box : *list)
            count += Matches(box, boxType, dataType, key) ? 1 : 0;
        return count;
    }
    for (size_t i = 0; i < m_boxes.Anzahl(); ++i)
        count += Matches(m_boxes[i], boxType, dataType, key) ? 1 : 0;
    return count;
}

// Returns the size of out, not the number of hits: with append and 3 boxes already there, 2 hits
// give 5.
unsigned CDatenReferenzBoxContainer::SammleBoxen(BoxList& out, int boxType, int dataType, CClavis const& key,
                                                 bool append) const {
    if (!append)
        out.clear();
    for (size_t i = 0; i < m_boxes.Anzahl(); ++i)
        if (Matches(m_boxes[i], boxType, dataType, key))
            out.push_back(m_boxes[i]);
    return unsigned(out.size());
}

CDatenReferenzBox* CDatenReferenzBoxContainer::LiefereBox(int boxType, int dataType, CClavis const& key,
                                                          wchar_t const* ident) {
    if (CDatenReferenzBox* known = FindeBoxExakt(boxType, dataType, key, ident))
        return known;
    CDatenReferenzBox* box = m_boxes.Neu();
    // Must come first, because it clears the types, key and ident that the next steps set.
    box->Neustart(m_owner);
    box->TypSetzen(boxType, dataType);
    box->Zuordnen(key);
    if (ident != nullptr)
        box->IdentSetzen(ident);
    // Both lists need the box, or one kind of search would miss it. Its key must not change
    // afterwards, since Aufraeumen uses it to find these lists again.
    DRefBoxListeFuer(key.Instrument())->push_back(box);
    DRefBoxListeFuer(key.Instrument(), key.Parameter())->push_back(box);
    return box;
}

// Boxes emptied by this stay in place until Aufraeumen releases them.
bool CDatenReferenzBoxContainer::MessungEntfernen(CMessungReferenz const* measurement) {
    bool removed = false;
    for (size_t i = 0; i < m_boxes.Anzahl(); ++i)
        removed = m_boxes[i]->ReferenzEntfernen(measurement) || removed;
    return removed;
}

unsigned CDatenReferenzBoxContainer::Aufraeumen() {
    unsigned released = 0;
    // The index moves on only past a box that stays; after a removal the same position is examined
    // again.
    for (size_t i = 0; i < m_boxes.Anzahl();) {
        CDatenReferenzBox* box = m_boxes[i];
        if (!box->IsEmpty()) {
            ++i;
            continue;
        }
        // This refers into the box, so the lists are cleaned before the box is given up. A pointer
        // left in a list would lead later searches to a released box.
        CClavis const& key = box->Clavis();
        for (BoxList* list : {DRefBoxListeFuer(key.Instrument()), DRefBoxListeFuer(key.Instrument(), key.Parameter())})
            list->erase(std::remove(list->begin(), list->end(), box), list->end());
        m_boxes.Entfernen(box);
        ++released;
    }
    return released;
}

// Empties the lists but keeps them and their map entries for reuse, so a list pointer obtained
// earlier stays valid. The owner is kept as well.
void CDatenReferenzBoxContainer::Neustart() {
    for (auto& entry : m_byInstrument)
        entry.second->clear();
    for (auto& entry : m_byParameter)
        entry.second->clear();
    m_boxes.Neustart();
    m_focus = nullptr;
}
