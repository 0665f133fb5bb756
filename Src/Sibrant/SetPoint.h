#pragma once
// The operating point of a result: sixteen slots, each a value with the id of the reference
// quantity it belongs to (-1, or any id below 0: a free slot). Travels inside every result.

#include "Sibrant/RecordBytes.h"

#include "Fundrel/PODs.h"
#include "Sibrant/SibrantExport.h"

// Sixteen f32 values @0, sixteen i32 ids @64.
struct SIBRANT_EXPORT SSetPointPOD : SRecordBytes<128> {
    static constexpr unsigned slots = 16;
    float value(unsigned slot) const { return f32(4 * slot); }
    void value(unsigned slot, float v) { f32(4 * slot, v); }
    int32_t id(unsigned slot) const { return i32(64 + 4 * slot); }
    void id(unsigned slot, int32_t v) { i32(64 + 4 * slot, v); }
};

class SIBRANT_EXPORT CSetPoint : public CPODOwner<SSetPointPOD> {
public:
    CSetPoint() { _construct(false); }
    // Works on the caller's record unchanged.
    explicit CSetPoint(SSetPointPOD& record) : CPODOwner<SSetPointPOD>(record) {}
    explicit CSetPoint(SSetPointPOD const& record) : CPODOwner<SSetPointPOD>(record) {}
    CSetPoint(CSetPoint const& other) : CSerializable(), CPODOwner<SSetPointPOD>(other) {}
    CSetPoint& operator=(CSetPoint const& other);

    using CPODOwner<SSetPointPOD>::ownmem;

    // With keep false all values 0 and all slots free; with keep true nothing changes.
    void _construct(bool keep);
    // Frees every slot; the values stay.
    void clear();
    void def(unsigned slot, int id) { pod().id(slot, id); }
    bool is_def(unsigned slot) const { return pod().id(slot) >= 0; }
    bool empty() const { return size() == 0; }
    unsigned size() const;
    // The lowest free slot, or -1.
    int first_free() const;
    // The lowest slot with this id; -1 for the id -1 or when none has it.
    int id2idx(int id) const;
    int idx2id(int slot) const { return pod().id(static_cast<unsigned>(slot)); }

    FieldRef<float> operator[](unsigned slot) { return FieldRef<float>(pod().bytes + 4 * slot); }
    float operator[](unsigned slot) const { return pod().value(slot); }
};
