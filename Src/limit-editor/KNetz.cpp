/*
 * Builds networks of nodes joined by typed links and keeps them in a collection, one for each pair
 * of gear and family id. A node is made from a runtime class, either given directly or looked up
 * by name in a registry that static entries fill at program start. The node constructors lay out
 * the links their kind starts with, and Connect later fills them on both sides. A network owns its
 * nodes and deletes them together in Reset, while links merely point at nodes.
 */
#include "limit-editor/KNetz.h"

#include "Bellcove/PrWin.h"

#include <algorithm>

// CreateNode needs these macros to make a node from its runtime class. The base named in each one
// also decides which nodes a link accepts, so it must match the C++ base class.
IMPLEMENT_DYNCREATE(KNetzVerknüpfung, CObject)
IMPLEMENT_DYNCREATE(KNetzKnoten, CObject)
IMPLEMENT_DYNCREATE(KNetzDrehgeber, KNetzKnoten)
IMPLEMENT_DYNCREATE(KNetzRotor, KNetzKnoten)
IMPLEMENT_DYNCREATE(KNetzLosradRotor, KNetzRotor)
IMPLEMENT_DYNCREATE(KNetzConvertor, KNetzKnoten)
IMPLEMENT_DYNCREATE(KNetzOrdnungsgeber, KNetzConvertor)
IMPLEMENT_DYNCREATE(KNetzVerzahnung, KNetzConvertor)
IMPLEMENT_DYNCREATE(KNetzInstance, CObject)
IMPLEMENT_DYNCREATE(KNetzLocation, CObject)

namespace {

// Static entries register during start-up, possibly from several source files in no fixed order. A
// static inside the function is ready at the first call, whichever entry comes first.
KNetzKlassenEintrag*& KNetzRegistryHead() {
    static KNetzKlassenEintrag* head = nullptr;
    return head;
}

CString KNetzClassName(const CRuntimeClass* kind) {
    return CString(CStringA(kind && kind->m_lpszClassName ? kind->m_lpszClassName : ""));
}

// The seven node kinds, in the order the registry lists them.
const KNetzKlassenEintrag kKNetzConvertorEntry(RUNTIME_CLASS(KNetzConvertor), L"KNetzConvertor");
const KNetzKlassenEintrag kKNetzDrehgeberEntry(RUNTIME_CLASS(KNetzDrehgeber), L"KNetzDrehgeber");
const KNetzKlassenEintrag kKNetzKnotenEntry(RUNTIME_CLASS(KNetzKnoten), L"KNetzKnoten");
const KNetzKlassenEintrag kKNetzLosradRotorEntry(RUNTIME_CLASS(KNetzLosradRotor), L"KNetzLosradRotor");
const KNetzKlassenEintrag kKNetzOrdnungsgeberEntry(RUNTIME_CLASS(KNetzOrdnungsgeber), L"KNetzOrdnungsgeber");
const KNetzKlassenEintrag kKNetzRotorEntry(RUNTIME_CLASS(KNetzRotor), L"KNetzRotor");
const KNetzKlassenEintrag kKNetzVerzahnungEntry(RUNTIME_CLASS(KNetzVerzahnung), L"KNetzVerzahnung");

}  // namespace

KNetzVerknüpfung::KNetzVerknüpfung() : m_kind(RUNTIME_CLASS(KNetzKnoten)) {}

KNetzVerknüpfung::KNetzVerknüpfung(CRuntimeClass* kind, bool required, KNetzKnoten* node)
    : m_kind(kind), m_required(required), m_node(node) {}

// A filter: 1 selects required links, -1 optional ones, and any other value lets both through.
bool KNetzVerknüpfung::Matches(int which) const {
    if (which == 1)
        return m_required;
    if (which == -1)
        return !m_required;
    return true;
}

// Derived kinds fit too: a link for KNetzRotor takes a KNetzLosradRotor. A link without a kind
// accepts nothing.
bool KNetzVerknüpfung::Accepts(const KNetzKnoten& node) const {
    return m_kind && node.GetRuntimeClass()->IsDerivedFrom(m_kind);
}

// Restores the state of a default-constructed link, since the pool hands out used records again.
void ResetPooled(KNetzVerknüpfung& link) {
    link.m_kind = RUNTIME_CLASS(KNetzKnoten);
    link.m_required = false;
    link.m_node = nullptr;
}

KNetzKnoten::KNetzKnoten() = default;
KNetzKnoten::~KNetzKnoten() = default;

// The link belongs to the node's pool. Its address stays valid when more links are added, because
// the pool stores pointers to records, not the records themselves.
KNetzVerknüpfung* KNetzKnoten::AddLink(CRuntimeClass* kind, bool required) {
    KNetzVerknüpfung* link = m_links.Add();
    link->m_kind = kind;
    link->m_required = required;
    return link;
}

// Appends to the list without clearing it, and the result is the size of the whole list. Pass an
// empty list to get the number of matches.
int KNetzKnoten::GetLinks(std::vector<KNetzVerknüpfung*>& list, bool filled, int which) const {
    for (size_t i = 0; i < m_links.Count(); ++i) {
        KNetzVerknüpfung* link = m_links.At(i);
        if (link->IsFilled() == filled && link->Matches(which))
            list.push_back(link);
    }
    return static_cast<int>(list.size());
}

KNetzVerknüpfung* KNetzKnoten::FindLinkTo(const KNetzKnoten* node) const {
    for (size_t i = 0; i < m_links.Count(); ++i)
        if (m_links.At(i)->m_node == node)
            return m_links.At(i);
    return nullptr;
}

// Joins two nodes in both directions. A required link that fits is filled first, then an optional
// one; if none is free, an optional link of the other node's exact class is added. So joining a
// KNetzVerzahnung to a KNetzLosradRotor fills the first required rotor link on one side and the
// required convertor link on the other.
void KNetzKnoten::Connect(KNetzKnoten* other) {
    if (!other || FindLinkTo(other))
        return;
    KNetzVerknüpfung* free = nullptr;
    for (size_t i = 0; i < m_links.Count() && !free; ++i) {
        KNetzVerknüpfung* link = m_links.At(i);
        if (!link->IsFilled() && link->m_required && link->Accepts(*other))
            free = link;
    }
    for (size_t i = 0; i < m_links.Count() && !free; ++i) {
        KNetzVerknüpfung* link = m_links.At(i);
        if (!link->IsFilled() && link->Accepts(*other))
            free = link;
    }
    if (!free)
        free = AddLink(other->GetRuntimeClass(), false);
    free->m_node = other;
    // The other side makes its own link and calls back here, where FindLinkTo now finds the node
    // and ends the recursion. The link must therefore be filled before this call.
    other->Connect(this);
}

KNetzDrehgeber::KNetzDrehgeber() {
    m_minLinks = 1;
    AddLink(RUNTIME_CLASS(KNetzRotor), false);
}

KNetzRotor::KNetzRotor() { AddLink(RUNTIME_CLASS(KNetzDrehgeber), false); }

// The base constructor has already added an optional link for a KNetzDrehgeber. It is changed into
// the required convertor link instead of adding a second one.
KNetzLosradRotor::KNetzLosradRotor() {
    m_minLinks = 1;
    m_maxLinks = 1;
    KNetzVerknüpfung* own = FirstLink();
    own->m_kind = RUNTIME_CLASS(KNetzConvertor);
    own->m_required = true;
}

// -1 marks a location slot as open, which is what OpenLocationSlots counts; factors start neutral
// at 1.
KNetzConvertor::KNetzConvertor() {
    std::fill(std::begin(m_locations), std::end(m_locations), -1);
    std::fill(std::begin(m_factors), std::end(m_factors), 1.0f);
}

int KNetzConvertor::OpenRequiredLinks() const {
    int open = 0;
    for (size_t i = 0; i < m_links.Count(); ++i)
        if (m_links.At(i)->m_required && !m_links.At(i)->IsFilled())
            ++open;
    return open;
}

// Counts within the slots in use only: with two in use and locations 5 and -1 the result is 1. The
// clamp keeps a wrong slot count from reading past the array.
int KNetzConvertor::OpenLocationSlots() const {
    const int used = std::clamp(m_slotsInUse, 0, kSlots);
    return static_cast<int>(std::count(m_locations, m_locations + used, -1));
}

KNetzOrdnungsgeber::KNetzOrdnungsgeber() {
    m_minLinks = 1;
    m_maxLinks = 1;
    m_slotsInUse = 1;
    AddLink(RUNTIME_CLASS(KNetzRotor), true);
}

KNetzVerzahnung::KNetzVerzahnung() {
    m_minLinks = 2;
    m_maxLinks = 2;
    m_slotsInUse = 2;
    AddLink(RUNTIME_CLASS(KNetzRotor), true);
    AddLink(RUNTIME_CLASS(KNetzRotor), true);
}

KNetzInstance::KNetzInstance() = default;

KNetzInstance::~KNetzInstance() { Reset(-1, -1); }

// Returns a node in every case: if the class is null, cannot be created or is no node kind, an
// alarm is printed and a plain KNetzKnoten takes its place. The network owns the result, so
// callers must not delete it.
KNetzKnoten* KNetzInstance::CreateNode(CRuntimeClass* kind, int id) {
    CObject* made = kind ? kind->CreateObject() : nullptr;
    auto* node = made ? DYNAMIC_DOWNCAST(KNetzKnoten, made) : nullptr;
    if (!node) {
        delete made;
        PrWin::Output(PrWin::CatInternal, PrWin::StyleAlarm,
                      L"Logischer Fehler: konnte keine Instanz der Klasse \u2018%s\u2019 erzeugen!\n",
                      KNetzClassName(kind));
        node = new KNetzKnoten;
    }
    // A negative id asks for the next free number. A given id moves the counter past itself: 7
    // with the counter at 3 sets it to 8, so later automatic ids do not collide with it.
    if (id < 0)
        id = m_nextNodeId++;
    else if (id >= m_nextNodeId)
        m_nextNodeId = id + 1;
    node->m_id = id;
    node->m_network = this;
    m_nodes.push_back(node);
    return node;
}

// An unknown name is reported and replaced by the plain node kind, so a configuration error does
// not stop the network from being built.
KNetzKnoten* KNetzInstance::CreateNodeByName(const wchar_t* name, int id) {
    CRuntimeClass* kind = FindKNetzClass(name);
    if (!kind) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleAlarm,
                      L"Konfigurations-Fehler: KNetzKnoten-Klasse \u2018%s\u2019 nicht aufgelistet!\n",
                      name ? name : L"");
        kind = RUNTIME_CLASS(KNetzKnoten);
    }
    return CreateNode(kind, id);
}

// Deletes the nodes, so pointers to them held elsewhere are invalid afterwards. The root is one of
// those pointers and is cleared as well.
void KNetzInstance::Reset(int physicalGearId, int familyId) {
    m_physicalGearId = physicalGearId;
    m_familyId = familyId;
    for (KNetzKnoten* node : m_nodes)
        delete node;
    m_nodes.clear();
    m_root = nullptr;
}

bool KNetzInstance::CopyFrom(const KNetzInstance* source) { return source != nullptr; }

// Runs when the pool hands a network out again. Resetting the pool itself only sets its count
// back, so the nodes of an earlier load live until this call or the end of the pool.
void ResetPooled(KNetzInstance& network) { network.Reset(-1, 0); }

void ResetPooled(KNetzLocation& location) {
    location.m_id = -1;
    location.m_name.Empty();
    location.m_baseOrder = 0.0f;
}

KNetzInstance* KNetzSammlung::Find(int physicalGearId, int familyId) const {
    for (size_t i = 0; i < m_networks.Count(); ++i) {
        KNetzInstance* network = m_networks.At(i);
        if (network->PhysicalGearId() == physicalGearId && network->FamilyId() == familyId)
            return network;
    }
    return nullptr;
}

// Keeps each pair of ids unique in the collection. The new record comes from the pool with
// placeholder ids, so it needs the Reset with the real ones before Find can see it.
KNetzInstance* KNetzSammlung::FindOrCreate(int physicalGearId, int familyId) {
    if (KNetzInstance* found = Find(physicalGearId, familyId))
        return found;
    KNetzInstance* network = m_networks.Add();
    network->Reset(physicalGearId, familyId);
    return network;
}

namespace {

KNetzLocation* FindKNetzLocation(const CPooledPtrArray<KNetzLocation>& list, int id) {
    for (size_t i = 0; i < list.Count(); ++i)
        if (list.At(i)->m_id == id)
            return list.At(i);
    return nullptr;
}

}  // namespace

KNetzLocation* KNetzSammlung::FindSpeedSource(int id) const { return FindKNetzLocation(m_speedSources, id); }

KNetzLocation* KNetzSammlung::FindRotorLocation(int id) const { return FindKNetzLocation(m_rotorLocations, id); }

// Appends at the end by walking to the last empty next pointer, so the registry lists entries in
// the order they were constructed. The list links the entries themselves, so an entry must stay at
// its address while registered.
KNetzKlassenEintrag::KNetzKlassenEintrag(CRuntimeClass* kind, const wchar_t* name)
    : m_kind(kind), m_name(name ? name : L"") {
    if (m_name.GetLength() > kMaxName)
        m_name = m_name.Left(kMaxName);
    KNetzKlassenEintrag** place = &KNetzRegistryHead();
    while (*place)
        place = &(*place)->m_next;
    *place = this;
}

// Unlinks the entry by redirecting whichever pointer led to it, be it the head or a predecessor's
// next, so the list never leads to a destroyed entry.
KNetzKlassenEintrag::~KNetzKlassenEintrag() {
    for (KNetzKlassenEintrag** place = &KNetzRegistryHead(); *place; place = &(*place)->m_next)
        if (*place == this) {
            *place = m_next;
            return;
        }
}

const KNetzKlassenEintrag* KNetzKlassenEintrag::First() { return KNetzRegistryHead(); }

// The first entry with the name wins; a null or unknown name gives null, which CreateNodeByName
// turns into the plain node kind.
CRuntimeClass* FindKNetzClass(const wchar_t* name) {
    if (!name)
        return nullptr;
    for (const KNetzKlassenEintrag* entry = KNetzKlassenEintrag::First(); entry; entry = entry->Next())
        if (entry->Name() == name)
            return entry->Kind();
    return nullptr;
}
