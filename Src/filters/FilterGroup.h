#pragma once
// A filter group: an ordered list of references to filters of the collection, each on or off in
// this group, joined into one cascade of second-order sections that filters sample blocks in
// place. One IIR state (owned by the group) serves every channel; each channel keeps its own
// delay line. Nothing here locks: fill() and init() must not run while process() does.

#include "filters/Biquad.h"
#include "filters/Filter.h"
#include "filters/IirBiquad.h"
#include "filters/NamedObjectMap.h"

#include "Fundrel/AlignedMem.h"
#include "platform/core/CString.h"

#include <map>
#include "filters/QuillonExport.h"

class xmlnode;
class CFilterSea;

namespace Filter {

using filters_t = CNamedObjectPointerMap<CFilter>;

// The processing cascade with its taps: six floats per section in zCoefs order, the cascade's
// factor folded into the first section's numerator.
struct QUILLON_EXPORT SFilterGroup : public CBiquad {
    SFilterGroup() = default;
    SFilterGroup(const SFilterGroup& other);
    SFilterGroup& operator=(const SFilterGroup& other);

    // Makes room for the taps of size() sections; false when memory is short.
    bool Alloc();
    void Fill();
    void Free() { taps.free(); }

    CAlignedMem<float> taps;
};

class QUILLON_EXPORT CFilterGroup {
public:
    struct entry {
        int id = 0;       // key of the filter in the filters map
        bool on = false;  // the group uses the filter
    };
    using filterset_t = std::map<unsigned, entry>;

    CFilterGroup() = default;
    // Copies name, members, cascade and active flag; the copy is marked changed and has no
    // state memory.
    CFilterGroup(const CFilterGroup& other);
    CFilterGroup& operator=(const CFilterGroup& other);

    const CString& name() const { return m_name; }
    void name(const CString& name) { m_name = name; }
    const filterset_t& filterset() const { return m_filterset; }
    const CBiquad& biquad() const { return m_cascade; }
    bool defined() const { return !m_cascade.empty(); }
    bool active() const { return m_active; }
    bool changed() const { return m_changed; }
    void changed(bool changed) { m_changed = changed; }

    // Adds the entry under the next process-wide entry key and returns that key.
    unsigned insert(const entry& e);
    void erase(unsigned key);
    void erase_usage(int id);
    void update_usage(int id);
    void activate(unsigned key, bool on);
    // Some member that is on has its filter's adiabatic mark set.
    bool adiabatic(const filters_t& filters) const;
    // Rebuilds the cascade from the members (order-tracking filters only with with_synch).
    void fill(const filters_t& filters, bool with_synch);

    // Builds the IIR state for the cascade (with a null *state: allocating the state memory and
    // the channel's delay line into *delay, freed by the caller with FreeDelayLine), or takes
    // over the current taps into the existing state (same number of sections only).
    IppStatus init(IIRState_32f** state, float** delay);
    // Filters n samples in place, with the channel's delay line when one is given.
    IppStatus process(float* data, unsigned n, IIRState_32f* state, float* delay);

    bool read(const filters_t& filters, const xmlnode& node);
    bool write(const filters_t& filters, CFilterSea& sea, const CString& name) const;

private:
    CString m_name;
    filterset_t m_filterset;
    SFilterGroup m_cascade;
    bool m_active = false;
    bool m_changed = true;
    CAlignedMem<unsigned char> m_state;
};

}  // namespace Filter
