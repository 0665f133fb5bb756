/*
 * Joins the filters a group refers to into one cascade of second-order sections and runs sample
 * blocks through it. Entries refer to filters by key, so fill() resolves them against the filters
 * map, copies their coefficients into the cascade and lays out the taps. init() then turns the
 * taps into the IIR state, and process() filters with that state, swapping a channel's delay line
 * in and out. The order is therefore fill, init, process, and new coefficients reach the signal
 * only after another init(). Reading and writing translate between filter keys and the filter
 * names in the document.
 */
#include "filters/FilterGroup.h"

#include "filters/FilterSea.h"
#include "filters/XmlChildren.h"

#include "Bellcove/PrWin.h"

#include <algorithm>
#include <atomic>

namespace Filter {

namespace {

// Key source of every group's entries: unique across groups, increasing in insertion order.
std::atomic<unsigned> entry_counter{0};

// b0 = a0 = 1 and the rest 0 gives y = x, so a section filled with this leaves the signal and its
// timing unchanged.
const zCoefs kPassThrough(1, 0, 0, 1, 0, 0);

// A filter that was never converted has sections with a0 = 0, which no IIR state takes.
bool Designed(const CFilter& filter) {
    const CBiquad& cascade = filter.biquad();
    // One undivided section is enough to reject the whole filter, since IIRInit refuses the
    // complete cascade for a single a0 of 0. A cascade without sections counts as designed.
    for (unsigned i = 0; i < cascade.size(); ++i)
        if (cascade.ZCoefs(i).a0 == 0.0f)
            return false;
    return true;
}

}  // namespace

// ---- SFilterGroup -------------------------------------------------------------------------------

SFilterGroup::SFilterGroup(const SFilterGroup& other) : CBiquad(other) {
    if (Alloc() && other.taps.data())
        std::copy(other.taps.data(), other.taps.data() + 6 * size(), taps.data());
}

SFilterGroup& SFilterGroup::operator=(const SFilterGroup& other) {
    if (this == &other)
        return *this;
    // The base part comes first because Alloc() takes its length from size(), which must already
    // be that of the other cascade.
    CBiquad::operator=(other);
    if (Alloc() && other.taps.data())
        std::copy(other.taps.data(), other.taps.data() + 6 * size(), taps.data());
    return *this;
}

// Earlier taps are dropped, so Fill() or a copy has to follow before they are used. An empty
// cascade needs no memory and counts as success.
bool SFilterGroup::Alloc() {
    taps.free();
    return empty() || taps.alloc(6 * size());
}

void SFilterGroup::Fill() {
    if (empty() || !taps.data())
        return;
    float* t = taps.data();
    for (unsigned i = 0; i < size(); ++i, t += 6) {
        const zCoefs& c = ZCoefs(i);
        // The factor goes into one section only, because sections multiply. With factor 0.5 and
        // two sections, scaling both would give 0.25 instead of 0.5.
        const float gain = i == 0 ? factor() : 1.0f;
        t[0] = c.b0 * gain;
        t[1] = c.b1 * gain;
        t[2] = c.b2 * gain;
        t[3] = c.a0;
        t[4] = c.a1;
        t[5] = c.a2;
    }
}

// ---- CFilterGroup -------------------------------------------------------------------------------

CFilterGroup::CFilterGroup(const CFilterGroup& other)
    : m_name(other.m_name), m_filterset(other.m_filterset), m_cascade(other.m_cascade), m_active(other.m_active),
      m_changed(true) {}

// The state memory is not taken over, since an IIR state points into the memory of the group that
// built it. Marking the group changed makes the next fill() rebuild the cascade.
CFilterGroup& CFilterGroup::operator=(const CFilterGroup& other) {
    if (this == &other)
        return *this;
    m_name = other.m_name;
    m_filterset = other.m_filterset;
    m_cascade = other.m_cascade;
    m_active = other.m_active;
    m_changed = true;
    return *this;
}

unsigned CFilterGroup::insert(const entry& e) {
    // The map sorts by key, so a rising counter keeps the entries in insertion order, which is
    // also the order of their sections in the cascade.
    const unsigned key = entry_counter++;
    m_filterset[key] = e;
    m_changed = true;
    return key;
}

void CFilterGroup::erase(unsigned key) {
    m_filterset.erase(key);
    m_changed = true;
}

// One filter may be entered several times; all its entries go. The group is marked changed only if
// there was one.
void CFilterGroup::erase_usage(int id) {
    const size_t removed = std::erase_if(m_filterset, [id](const auto& item) { return item.second.id == id; });
    if (removed)
        m_changed = true;
}

// Marks the group for a rebuild when it refers to the filter, even through an entry that is off.
void CFilterGroup::update_usage(int id) {
    for (const auto& item : m_filterset)
        if (item.second.id == id)
            m_changed = true;
}

void CFilterGroup::activate(unsigned key, bool on) {
    // An unknown key must not become a member.
    auto found = m_filterset.find(key);
    if (found == m_filterset.end())
        return;
    // Only a real switch marks the group, so repeating the current setting causes no rebuild.
    if (found->second.on != on)
        m_changed = true;
    found->second.on = on;
}

bool CFilterGroup::adiabatic(const filters_t& filters) const {
    for (const auto& [key, e] : m_filterset) {
        if (!e.on)
            continue;
        auto found = filters.find(e.id);
        if (found != filters.end() && found->second->adiabatic())
            return true;
    }
    return false;
}

// Works in two passes: the first finds the total gain and number of sections, the second copies
// coefficients to their places. Entries that are off or whose filter is no longer in the map are
// left out.
void CFilterGroup::fill(const filters_t& filters, bool with_synch) {
    // The filters of the entries that are on, in cascade order, and whether each counts.
    std::vector<std::pair<const CFilter*, bool>> members;
    for (const auto& [key, e] : m_filterset) {
        auto found = e.on ? filters.find(e.id) : filters.end();
        if (found != filters.end())
            members.emplace_back(found->second, with_synch || !found->second->synch());
    }

    float gain = 1.0f;
    unsigned count = 0;
    bool any = false;
    for (const auto& [filter, counts] : members) {
        // Taken before the skip below, so a change in an order-tracking filter that is left out
        // also triggers a rebuild.
        m_changed = m_changed || filter->changed();
        if (!counts)
            continue;
        // Inactive and undesigned filters keep their sections. With filters of 2 and 3 sections
        // the count is 5 even when the second is inactive; its three sections become pass-through.
        // The section count thus survives the switch, which init() needs to reuse an existing
        // state.
        count += filter->size();
        // A filter without coefficients passes the signal like an inactive one.
        if (filter->active() && Designed(*filter)) {
            gain *= filter->gain();
            any = true;
        }
    }
    m_active = any && count > 0;
    if (m_changed) {
        m_cascade.resize(count);
        m_cascade.Alloc();
    }
    // Must precede Fill(), which folds this factor into the first section.
    m_cascade.factor(gain);

    bool refill = false;
    unsigned p = 0;
    for (const auto& [filter, counts] : members) {
        if (!counts)
            continue;
        // Adiabatic filters are copied on each call, others only when something in the group
        // changed.
        if (m_changed || filter->adiabatic()) {
            const bool designed = Designed(*filter);
            if (filter->active() && !designed)
                PrWin::Output(CString(L"CFilterGroup::fill: Filter '") + filter->name() +
                                  L"' has no coefficients; group '" + m_name + L"' passes it through.",
                              PrWin::CatInternal, PrWin::StyleWarning);
            const bool copy = filter->active() && designed;
            for (unsigned i = 0; i < filter->size(); ++i)
                m_cascade.ZCoefs(p + i) = copy ? filter->biquad().ZCoefs(i) : kPassThrough;
            refill = true;
        }
        // Advances past sections that were not copied too, so that later filters land at their own
        // offset.
        p += filter->size();
    }
    if (refill)
        m_cascade.Fill();
    m_changed = false;
}

IppStatus CFilterGroup::init(IIRState_32f** state, float** delay) {
    if (!state || !delay)
        return ippStsNullPtrErr;
    const unsigned sections = m_cascade.size();
    if (sections == 0 || !m_cascade.taps.data())
        return ippStsSizeErr;
    // The same size serves the allocation for a new state and the check that this group's memory
    // can hold an existing one; a copied group, having no state memory, fails that check.
    const unsigned bytes = IIRGetStateSize(sections);
    if (!*state) {
        if (!m_state.alloc(bytes))
            return ippStsMemAllocErr;
        *delay = AllocDelayLine(sections);
        if (!*delay)
            return ippStsMemAllocErr;
    } else if (IIRGetSections(*state) != sections || m_state.size() < bytes) {
        // New taps are taken over in place only while the number of sections stays.
        return ippStsSizeErr;
    }
    // The state's working delays restart at zero. A channel that passes its own delay line to
    // process() keeps its history across the change of taps.
    return IIRInit(state, m_cascade.taps.data(), sections, nullptr, m_state.data());
}

// The delay line must hold two floats for each section of the state. Without one, filtering
// continues from the delays left in the state. If filtering fails, the channel's line is not
// updated.
IppStatus CFilterGroup::process(float* data, unsigned n, IIRState_32f* state, float* delay) {
    if (delay) {
        const IppStatus status = IIRSetDlyLine(state, delay);
        if (status != ippStsNoErr)
            return status;
    }
    IppStatus status = IIRFilter(data, n, state);
    if (status == ippStsNoErr && delay)
        status = IIRGetDlyLine(state, delay);
    return status;
}

bool CFilterGroup::read(const filters_t& filters, const xmlnode& node) {
    if (!node || node.Name() != L"GroupDef")
        return false;
    // Converting node contents may throw _com_error. Entries inserted before that remain in the
    // group, so after false the caller should discard it, as the collection's reader does.
    try {
        m_name = NodeText(node[L"Name"]);
        ForEachChildElement(node[L"Filters"], [&](const xmlnode& member) {
            const xmlnode active = member[L"Active"];
            // A member without an "Active" element is off.
            const bool on = !active ? false : static_cast<bool>(active);
            auto found = filters.find(NodeText(member[L"Name"]));
            // Names unknown to the filters map are dropped without failing the read.
            if (found != filters.end())
                insert({found->first, on});
        });
    } catch (const _com_error& error) {
        PrWin::Output(CString(L"CFilterGroup::read: Exception '") + error.ErrorMessage() +
                          L"' catched while trying to read a channel definition.\n",
                      PrWin::CatInternal, PrWin::StyleAlarm);
        return false;
    }
    return true;
}

// Reuses the group definition of that name or appends one. Members are added to those already
// there, so old definitions have to be removed beforehand, as WriteFilterGroupDefinitionFile does.
bool CFilterGroup::write(const filters_t& filters, CFilterSea& sea, const CString& name) const {
    xmlnode groups = sea[CFilterSea::eGroups];
    if (!groups)
        groups = sea[CFilterSea::eGroups] = L"";
    xmlnode groupdef;
    groups.List();
    for (xmlnode child = groups++; !!child; child = groups++)
        if (child.Name() == L"GroupDef" && child[L"Name"] == name.GetString()) {
            groupdef = child;
            break;
        }
    if (!groupdef) {
        groupdef = groups.Append(L"GroupDef");
        groupdef[L"Name"] = name;
    }
    xmlnode members = ChildOrNew(groupdef, L"Filters");
    for (const auto& [key, e] : m_filterset) {
        auto found = filters.find(e.id);
        // The file refers to filters by name, so an entry whose filter is gone cannot be written.
        if (found == filters.end())
            continue;
        xmlnode member = members.Append(L"Filter");
        member[L"Name"] = found->second->name();
        member[L"Active"] = e.on;
    }
    return true;
}

}  // namespace Filter
