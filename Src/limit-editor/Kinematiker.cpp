/*
 * Lets the user build a kinematic network of encoders, rotors and convertors for a pair of
 * physical gear and family. LoadLists fills the choices from the document's location table and the
 * database, and the two selection methods point m_current at the stored network of the pair, or at
 * null. Tree turns that network into display items, Actions offers the codes that suit an item,
 * Parameters the choices that go with a code, and Execute carries out a code with the chosen id.
 * Items carry plain node pointers into the network, so Tree should be asked again after Execute
 * has changed it.
 */
#include "limit-editor/Kinematiker.h"

#include "limit-editor/KestrimDoc.h"
#include "limit-editor/LocationTable.h"

#include "databases/VyrDbConnection.h"
#include "databases/VyrDbRowSet.h"

#include "platform/core/MessageBox.h"

namespace {

constexpr int kKinematikerMaxText = 99;
// A bit mask, not a value to compare with: flags of 6 contain this bit and make the signal a speed
// source, flags of 5 do not.
constexpr int32_t kKinematikerSpeedSourceFlag = 2;

// A NULL or unreadable id reads as -1.
int KinematikerIntAt(const CVyrDbRowSet& rows, unsigned ordinal) {
    int32_t value = -1;
    return rows.GetInt(ordinal, value) ? value : -1;
}

// Stops at the first result other than Moved, so the end of the rows and a failed read both simply
// end the loop, and the rows visited so far keep their effect.
template <class Visit>
void KinematikerEachRow(CVyrDbRowSet& rows, Visit visit) {
    while (rows.MoveNext() == CVyrDbRowSet::Moved)
        visit();
}

// Sets id and name only. The base order of a location is filled in later by SelectReferenceType.
void KinematikerAdd(CPooledPtrArray<KNetzLocation>& list, int id, const CString& name) {
    KNetzLocation* entry = list.Add();
    entry->m_id = id;
    entry->m_name = name;
}

// Keeps the order of the list, so the entries with id 0 that LoadLists appends come last among the
// choices.
std::vector<KinematikerChoice> KinematikerList(const CPooledPtrArray<KNetzLocation>& list) {
    std::vector<KinematikerChoice> choices;
    for (size_t i = 0; i < list.Count(); ++i)
        choices.push_back({list.At(i)->m_name, list.At(i)->m_id});
    return choices;
}

// The item kind of a node: gear meshes and order sources are convertors; idler rotors rotors.
int KinematikerNodeType(const KNetzKnoten& node) {
    // IsKindOf accepts derived classes too and the first match wins, so a class that needs a kind
    // of its own must be tested ahead of its base class.
    if (node.IsKindOf(RUNTIME_CLASS(KNetzDrehgeber)))
        return KinematikerItem::Encoder;
    if (node.IsKindOf(RUNTIME_CLASS(KNetzRotor)))
        return KinematikerItem::Rotor;
    if (node.IsKindOf(RUNTIME_CLASS(KNetzConvertor)))
        return KinematikerItem::Convertor;
    return KinematikerItem::PlainNode;
}

int KinematikerNodeImage(int type) {
    switch (type) {
    case KinematikerItem::Encoder: return 19;
    case KinematikerItem::Rotor: return 2;
    case KinematikerItem::Convertor: return 1;
    default: return 20;
    }
}

// The id of an empty link's item: the item type of the kind it waits for.
int KinematikerLinkId(const KNetzVerknüpfung& link) {
    CRuntimeClass* kind = link.m_kind;
    // A link without a kind gives -1, as does a kind that none of the tests below knows. Actions
    // then offers NoAction for that link.
    if (!kind)
        return -1;
    if (kind->IsDerivedFrom(RUNTIME_CLASS(KNetzDrehgeber)))
        return KinematikerItem::Encoder;
    if (kind->IsDerivedFrom(RUNTIME_CLASS(KNetzRotor)))
        return KinematikerItem::Rotor;
    if (kind->IsDerivedFrom(RUNTIME_CLASS(KNetzConvertor)))
        return KinematikerItem::Convertor;
    return -1;
}

CString KinematikerLinkText(const KNetzVerknüpfung& link) {
    // A required link begins with a double exclamation mark, an optional one with a bullet; an
    // arrow and the awaited class name in brackets follow. An optional link waiting for a
    // KNetzRotor reads "•→(KNetzRotor)", and one without a kind has empty brackets.
    CString text = link.m_required ? CString(L"\u203C\u2192(") : CString(L"\u2022\u2192(");
    text += CString(CStringA(link.m_kind && link.m_kind->m_lpszClassName ? link.m_kind->m_lpszClassName : ""));
    text += L")";
    return text.Left(kKinematikerMaxText);
}

}  // namespace

CKinematiker::CKinematiker(CKestrimDoc* document) : m_document(document) {}

// Returns an empty text for a code without a case. Actions uses these texts as the labels of its
// choices, so a new code needs its text here.
CString CKinematiker::ActionText(int action) {
    switch (action) {
    case NoAction: return L"(Keine Aktion möglich)";
    case NewNetwork: return L"Neues Kinematik-Netz anlegen";
    case CopyNetwork: return L"Kinematik-Netz kopieren";
    case StartWithEncoder: return L"Netz mit Drehgeber beginnen";
    case DeleteNode: return L"Diesen Knoten löschen";
    case LinkEncoder: return L"Drehgeber-Verknüpfung erstellen";
    case LinkRotor: return L"Rotor-Verknüpfung erstellen";
    case LinkConvertor: return L"Convertor-Verknüpfung erstellen";
    case SpecifyLocation: return L"Location spezifizieren";
    case ClearLocation: return L"Location-Spezifikation löschen";
    default: return CString();
    }
}

// Empties the three choice lists first, so a second call does not double their entries. Without a
// document or a session it stops halfway: the rotor list then still has its idler entry, but the
// speed sources stay empty and the gear, family and type names are not read.
void CKinematiker::LoadLists() {
    m_store.RotorLocations().Reset();
    m_store.ConvertorLocations().Reset();
    m_store.SpeedSources().Reset();
    if (m_document) {
        const auto& locations = m_document->LocationTable().Locations();
        for (size_t i = 0; i < locations.Count(); ++i) {
            const CLocationRecord& location = *locations.At(i);
            // The two flags are tested independently, so a location that carries both appears in
            // both lists.
            if (location.Flags & CLocationRecord::kRotorLocation)
                KinematikerAdd(m_store.RotorLocations(), location.Id, location.Name);
            if (location.Flags & CLocationRecord::kConvertorLocation)
                KinematikerAdd(m_store.ConvertorLocations(), location.Id, location.Name);
        }
    }
    // Id 0 is the idler: NewRotor creates a KNetzLosradRotor for it instead of a plain rotor.
    KinematikerAdd(m_store.RotorLocations(), 0, L"Freilauf");
    CVyrDbConnection* connection = m_document ? m_document->Connection() : nullptr;
    // Leaving here needs no EndSession, because no session was started. A return added further
    // down would have to end it first.
    if (!connection || !connection->StartSession())
        return;
    CVyrDbRowSet rows;
    // Speed sources take two passes. This table tells which signals have the flag and supplies
    // their ids; the next one supplies the names. The order cannot be swapped, because the second
    // pass only names entries that the first has added.
    if (connection->OpenTableQuiet(rows, L"AppSignalProperty")) {
        KinematikerEachRow(rows, [&] {
            const int id = KinematikerIntAt(rows, 1);
            int32_t flags = 0;
            // An id of -1 is dropped because it stands for an unreadable one. The second pass can
            // therefore look up such a row's -1 without hitting an entry from here.
            if (id != -1 && rows.GetInt(2, flags) && (flags & kKinematikerSpeedSourceFlag))
                KinematikerAdd(m_store.SpeedSources(), id, CString());
        });
        rows.Close();
    }
    if (connection->OpenTableQuiet(rows, L"ApplicationSignal")) {
        KinematikerEachRow(rows, [&] {
            if (KNetzLocation* source = m_store.FindSpeedSource(KinematikerIntAt(rows, 1)))
                rows.GetText(2, source->m_name);
        });
        rows.Close();
    }
    // Added after the naming pass, so a signal row with id 0 cannot rename this entry.
    KinematikerAdd(m_store.SpeedSources(), 0, L"(Fixpunkt)");
    m_physicalGears.ReadData(connection, L"PhysMode", 1, 2, 0);
    m_families.ReadData(connection, L"Family", 1, 3, 0);
    m_types.ReadData(connection, L"Type", 1, 2, 0);
    connection->EndSession();
}

// Gives exactly one top item: a placeholder when there is no network or an empty one, otherwise
// the root with everything else below it. The placeholders have no node, and their types let
// Actions offer the steps that create or start a network.
std::vector<KinematikerItem> CKinematiker::Tree() const {
    std::vector<KinematikerItem> items;
    if (!m_current) {
        items.push_back({KinematikerItem::NoNetwork,
                         4,
                         -1,
                         nullptr,
                         L"(Kein Netz angelegt für diesen phys. Gang und Familie.)",
                         {}});
    } else if (m_current->IsEmpty() || !m_current->Root()) {
        items.push_back({KinematikerItem::EmptyNetwork,
                         5,
                         -1,
                         nullptr,
                         L"(Das Netz für diesen phys. Gang und Familie. ist noch leer)",
                         {}});
    } else {
        InsertNode(items, m_current->Root(), nullptr);
    }
    return items;
}

// Walks the network outwards from the root. `from` is the node the walk came from; the link back
// to it is skipped, or a rotor would list its encoder as a child and the encoder the rotor again,
// without end. Other nodes already visited are not remembered, so the network has to be a tree.
void CKinematiker::InsertNode(std::vector<KinematikerItem>& into, KNetzKnoten* node, const KNetzKnoten* from) const {
    const int type = KinematikerNodeType(*node);
    into.push_back({type, KinematikerNodeImage(type), node->Id(), node, node->Name(), {}});
    // The position, not a reference: the children's inserts may move the vector.
    const size_t self = into.size() - 1;
    std::vector<KinematikerItem> children;
    std::vector<KNetzVerknüpfung*> filled;
    // Filled links are collected before empty ones, so connected nodes stand above the open places
    // under the same parent.
    node->GetLinks(filled, true, 0);
    for (const KNetzVerknüpfung* link : filled)
        if (link->m_node != from)
            InsertNode(children, link->m_node, node);
    std::vector<KNetzVerknüpfung*> empty;
    node->GetLinks(empty, false, 0);
    // An empty link's item carries the node that owns the link, and its id says which kind is
    // awaited. Actions picks the linking code from that id, and Execute can connect the new
    // partner to the owner directly.
    for (const KNetzVerknüpfung* link : empty)
        children.push_back({KinematikerItem::EmptyLink,
                            link->m_required ? 4 : 3,
                            KinematikerLinkId(*link),
                            node,
                            KinematikerLinkText(*link),
                            {}});
    into[self].children = std::move(children);
}

// `selected` receives the position in the returned list, not the code. A case that leaves `chosen`
// at -1 gets its first entry selected; without an item, or with a type that has no case, the list
// is empty and `selected` is -1.
std::vector<KinematikerChoice> CKinematiker::Actions(const KinematikerItem* item, int& selected) const {
    std::vector<int> codes;
    int chosen = -1;
    if (item) {
        switch (item->type) {
        case KinematikerItem::NoNetwork:
            codes = {NewNetwork, CopyNetwork};
            chosen = NewNetwork;
            break;
        case KinematikerItem::EmptyNetwork:
            codes = {StartWithEncoder, CopyNetwork};
            chosen = StartWithEncoder;
            break;
        case KinematikerItem::EmptyLink:
            codes = {item->id == KinematikerItem::Encoder     ? LinkEncoder
                     : item->id == KinematikerItem::Rotor     ? LinkRotor
                     : item->id == KinematikerItem::Convertor ? LinkConvertor
                                                              : NoAction};
            break;
        case KinematikerItem::Encoder:
            codes = {LinkRotor, DeleteNode};
            chosen = LinkRotor;
            break;
        case KinematikerItem::Rotor: {
            codes = {LinkConvertor};
            // A plain rotor whose own link (its first) is empty may still take an encoder.
            const KNetzKnoten* node = item->node;
            // Compares the exact class, unlike IsKindOf, so an idler rotor does not pass. The
            // count is tested before the first link is read.
            if (node && node->GetRuntimeClass() == RUNTIME_CLASS(KNetzRotor) && node->Links().Count() &&
                !node->Links().At(0)->IsFilled())
                codes.push_back(LinkEncoder);
            codes.push_back(DeleteNode);
            chosen = LinkConvertor;
            break;
        }
        case KinematikerItem::Convertor: {
            // The cast also gives null for an item without a node, so the two offers that depend
            // on open places are left out then.
            const auto* convertor = dynamic_cast<const KNetzConvertor*>(item->node);
            if (convertor && convertor->OpenRequiredLinks() > 0)
                codes.push_back(LinkRotor);
            if (convertor && convertor->OpenLocationSlots() > 0)
                codes.push_back(SpecifyLocation);
            codes.push_back(ClearLocation);
            codes.push_back(DeleteNode);
            break;
        }
        default: break;
        }
    }
    std::vector<KinematikerChoice> choices;
    selected = -1;
    for (size_t i = 0; i < codes.size(); ++i) {
        choices.push_back({ActionText(codes[i]), codes[i]});
        // For a plain rotor with a free first link the codes are LinkConvertor, LinkEncoder,
        // DeleteNode; `chosen` is LinkConvertor, so `selected` becomes 0.
        if (codes[i] == chosen || (chosen == -1 && i == 0))
            selected = static_cast<int>(i);
    }
    return choices;
}

// The ids returned here are what Execute expects as `chosen`: a physical gear to copy from, a
// speed source, a location, or 0 and 1 for the sort of convertor. Codes that need no parameter
// give an empty list and -1.
std::vector<KinematikerChoice> CKinematiker::Parameters(int code, int& selected) {
    std::vector<KinematikerChoice> choices;
    selected = -1;
    switch (code) {
    case CopyNetwork:
        for (const auto& [id, name] : m_physicalGears.TheMap())
            choices.push_back({name, id});
        break;
    case StartWithEncoder:
    case LinkEncoder: choices = KinematikerList(m_store.SpeedSources()); break;
    case LinkRotor: choices = KinematikerList(m_store.RotorLocations()); break;
    case LinkConvertor:
        // Execute reads 0 as KNetzOrdnungsgeber and 1 as KNetzVerzahnung, so the ids must stay in
        // step with it. This case returns by itself because the common end would set the selection
        // back to 0.
        choices = {{L"einfacher Ordnungsgeber", 0}, {L"Standard-Verzahnung", 1}};
        selected = 1;
        return choices;
    case SpecifyLocation:
    case ClearLocation: choices = KinematikerList(m_store.ConvertorLocations()); break;
    default: break;
    }
    if (!choices.empty())
        selected = 0;
    return choices;
}

// Only looks up the network of the new pair and creates none, so m_current is null until Execute
// makes one. The same holds for SelectFamily.
void CKinematiker::SelectPhysicalGear(int id) {
    physicalGear = id;
    m_current = m_store.Find(physicalGear, family);
}

void CKinematiker::SelectFamily(int id) {
    family = id;
    m_current = m_store.Find(physicalGear, family);
}

// The base order depends on the reference type and the location together, so it is looked up anew
// for the whole convertor list. LoadLists replaces these entries, so call this again after it.
// Without a document the order is 0.
void CKinematiker::SelectReferenceType(int id) {
    referenceType = id;
    auto& locations = m_store.ConvertorLocations();
    for (size_t i = 0; i < locations.Count(); ++i)
        locations.At(i)->m_baseOrder =
            m_document ? m_document->LocationTable().BaseOrder(referenceType, locations.At(i)->m_id) : 0.0f;
}

// Needs a current network, as does NewRotor; Execute tests m_current before it calls either of
// them. The new node is not linked yet: the caller makes it the root or connects it.
KNetzKnoten* CKinematiker::NewEncoder(int speedSource) {
    auto* encoder = static_cast<KNetzDrehgeber*>(m_current->CreateNode(RUNTIME_CLASS(KNetzDrehgeber)));
    encoder->m_speedSourceId = speedSource;
    if (const KNetzLocation* source = m_store.FindSpeedSource(speedSource)) {
        CString name;
        name.Format(L"%s (Drehzahlquelle)", source->m_name.GetString());
        encoder->SetName(name);
    } else {
        encoder->SetName(L"Fixpunkt (Drehzahl = 0)");
        encoder->m_fixedPoint = true;
    }
    return encoder;
}

KNetzKnoten* CKinematiker::NewRotor(int location) {
    // The cast below holds for both classes, since the idler rotor is a KNetzRotor too. For
    // location 5 a KNetzRotor is created, for location 0 a KNetzLosradRotor.
    CRuntimeClass* kind = location != 0 ? RUNTIME_CLASS(KNetzRotor) : RUNTIME_CLASS(KNetzLosradRotor);
    auto* rotor = static_cast<KNetzRotor*>(m_current->CreateNode(kind));
    rotor->m_locationId = location;
    if (const KNetzLocation* place = m_store.FindRotorLocation(location)) {
        CString name;
        name.Format(L"%s (Rotor)", place->m_name.GetString());
        rotor->SetName(name);
    } else {
        rotor->SetName(L"Symbolischer Rotor");
    }
    return rotor;
}

// The order of the tests follows what a code needs: creating or copying a network needs gear and
// family, starting one needs a network, and linking needs a selected node as well. A code moved
// below a test it cannot meet would be refused, for instance StartWithEncoder, which runs while
// the network has no node.
CKinematiker::Message CKinematiker::Execute(int code, int chosen, bool itemSelected, KNetzKnoten* node) {
    action = code;
    parameter = chosen;
    if (code == NoAction)
        return {CString(), 0, true};
    if (code == NewNetwork || code == CopyNetwork) {
        // -1 means that nothing is selected yet. Both ids are needed because together they are the
        // key of the network in the store.
        if (physicalGear == -1 || family == -1)
            return {L"Physikalischer Gang und Kinematik-Familie müssen ausgewählt sein.", MB_ICONSTOP, true};
        m_current = m_store.FindOrCreate(physicalGear, family);
        // A network that already has content becomes the current one and is left as it is, so
        // neither creating nor copying overwrites it.
        if (!m_current->IsEmpty())
            return {CString(), 0, true};
        m_current->Reset(physicalGear, family);
        if (code == CopyNetwork) {
            // `chosen` is the gear to copy from; the family is the selected one, so a copy stays
            // within its family. When no source is found, the new empty network stays current and
            // Tree shows it as empty.
            const KNetzInstance* source = m_store.Find(chosen, family);
            if (!source)
                return {L"Zum gewählten phys. Gang gibt es kein Netz, das kopiert werden kann.", MB_ICONSTOP};
            m_current->CopyFrom(source);
        }
        return {};
    }
    if (!m_current)
        return {L"Kein Kinematik-Netz aktiviert.", 0, true};
    if (code == StartWithEncoder) {
        m_current->SetRoot(NewEncoder(chosen));
        return {};
    }
    // The placeholder items of a missing or empty network have a null node and are stopped here as
    // well.
    if (!itemSelected || !node)
        return {L"Kein Kinematik-Knoten aktiviert.", 0, true};
    switch (code) {
    case LinkEncoder: node->Connect(NewEncoder(chosen)); break;
    case LinkRotor: node->Connect(NewRotor(chosen)); break;
    case LinkConvertor: {
        // The new convertor belongs to the current network before it is connected. Its name says
        // that it is not fully specified yet, because its locations are not part of this step.
        KNetzKnoten* convertor =
            m_current->CreateNode(chosen == 0 ? RUNTIME_CLASS(KNetzOrdnungsgeber) : RUNTIME_CLASS(KNetzVerzahnung));
        convertor->SetName(chosen == 0 ? L"Ordnungsgeber, noch nicht fertig spezifiziert"
                                       : L"Verzahnung, noch nicht fertig spezifiziert");
        node->Connect(convertor);
        break;
    }
    default:
        // Deleting a node and a convertor's slot locations are offered but not settled yet.
        break;
    }
    return {};
}
