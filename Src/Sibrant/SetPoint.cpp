/*
 * Keeps sixteen value slots whose ids alone decide whether a slot is in use, so freeing, counting
 * and searching look only at the ids.
 */
#include "Sibrant/SetPoint.h"

CSetPoint& CSetPoint::operator=(CSetPoint const& other) {
    if (&other != this)
        CPODOwner<SSetPointPOD>::operator=(other);
    return *this;
}

void CSetPoint::_construct(bool keep) {
    if (keep)
        return;
    for (unsigned slot = 0; slot < SSetPointPOD::slots; ++slot)
        pod().value(slot, 0.0f);
    clear();
}

void CSetPoint::clear() {
    for (unsigned slot = 0; slot < SSetPointPOD::slots; ++slot)
        pod().id(slot, -1);
}

// Used slots may have gaps: ids 7, -1, 9 with the rest free give size 2 and first_free 1.
unsigned CSetPoint::size() const {
    unsigned n = 0;
    for (unsigned slot = 0; slot < SSetPointPOD::slots; ++slot)
        n += is_def(slot) ? 1 : 0;
    return n;
}

int CSetPoint::first_free() const {
    for (unsigned slot = 0; slot < SSetPointPOD::slots; ++slot)
        if (!is_def(slot))
            return static_cast<int>(slot);
    return -1;
}

int CSetPoint::id2idx(int id) const {
    // Slots freed by clear hold -1 and would otherwise match.
    if (id == -1)
        return -1;
    for (unsigned slot = 0; slot < SSetPointPOD::slots; ++slot)
        if (pod().id(slot) == id)
            return static_cast<int>(slot);
    return -1;
}
