/*
 * Edits a train's list of wagons: append, search, count and removal work on one vector of small
 * records, and the payloads they point to are neither touched nor freed. Searches hand out
 * pointers into that vector, so an append or removal may leave them stale.
 */
#include "Runcible/Train.h"

CTrain::CTrain(CTrain const& other) : m_wagons(other.m_wagons) {}

CTrain& CTrain::operator=(CTrain const& other) {
    m_wagons = other.m_wagons;
    return *this;
}

void CTrain::append(SWagon const* wagon) { append(*wagon); }

void CTrain::append(SWagon const& wagon) {
    if (m_wagons.empty()) {
        // A typical train fits the first reservation; larger storage from earlier use stays.
        SWagon const copy = wagon;
        m_wagons.reallocate(std_train_len);
        m_wagons.push_back(copy);
        return;
    }
    m_wagons.push_back(wagon);
}

int CTrain::count(unsigned long id) const {
    int n = 0;
    for (SWagon const& wagon : *this)
        if (wagon.id == static_cast<uint32_t>(id))
            ++n;
    return n;
}

CTrain::SWagon* CTrain::find_id(unsigned long id, SWagon*& cursor) {
    SWagon* const last = end();
    while (cursor < last) {
        SWagon* const wagon = cursor++;
        if (wagon->id == static_cast<uint32_t>(id))
            return wagon;
    }
    cursor = last;
    return last;
}

CTrain::SWagon const* CTrain::find_id(unsigned long id, SWagon const*& cursor) const {
    SWagon const* const last = end();
    while (cursor < last) {
        SWagon const* const wagon = cursor++;
        if (wagon->id == static_cast<uint32_t>(id))
            return wagon;
    }
    cursor = last;
    return last;
}

void CTrain::uncouple(SWagon const* wagon) {
    if (wagon < begin() || wagon >= end())
        return;
    // The subtraction turns the const pointer into a mutable one at the same index.
    m_wagons.erase(begin() + (wagon - begin()));
}

// Compacts in one pass and keeps the order: removing A from A B A C slides B and C to slots 0 and
// 1, kept ends at 2, and the two leftover records are popped.
int CTrain::uncouple_id(unsigned long id) {
    SWagon* kept = begin();
    for (SWagon const& wagon : *this)
        if (wagon.id != static_cast<uint32_t>(id))
            *kept++ = wagon;
    int const removed = static_cast<int>(end() - kept);
    for (int i = 0; i < removed; ++i)
        m_wagons.pop_back();
    return removed;
}
