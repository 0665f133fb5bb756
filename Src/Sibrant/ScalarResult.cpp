/*
 * Builds, copies and resets results that keep their fields in one flat byte record, with the base,
 * the unit and the value or target as views on parts of it. The owning constructors clear the
 * bytes and then run _construct(false), which works from the base outwards. Copying goes through
 * Nesting, and repoint attaches the views again to the record in use.
 */
#include "Sibrant/ScalarResult.h"

#include <cstring>
#include <utility>

template <>
SIBRANT_EXPORT char const MarshalingYard::ID<CMeasuringResultScalar>::m_id[4] = {'M', 'R', 'S', 'W'};
template <>
SIBRANT_EXPORT char const MarshalingYard::ID<CMeasuringResultScalarTarget>::m_id[4] = {'M', 'R', 'S', 'T'};

// ---- scalar ----

CMeasuringResultScalar::CMeasuringResultScalar() : m_unit(pod().unit()) {
    // Clears the padding at 212 as well, which no field covers, before the defaults go in.
    std::memset(CPODOwner<POD>::pod().bytes, 0, POD::size);
    _construct(false);
}

CMeasuringResultScalar::CMeasuringResultScalar(POD& record) : Nesting(record), m_unit(pod().unit()) {
    _construct(false);
}

CMeasuringResultScalar::CMeasuringResultScalar(SNestedRecord<POD> part) : Nesting(part.record), m_unit(pod().unit()) {}

// The unit view is bound to this object's own record, not to that of other.
CMeasuringResultScalar::CMeasuringResultScalar(CMeasuringResultScalar const& other)
    : CSerializable(), Nesting(other), m_unit(pod().unit()) {}

CMeasuringResultScalar& CMeasuringResultScalar::operator=(CMeasuringResultScalar const& other) {
    Nesting::operator=(other);
    return *this;
}

void CMeasuringResultScalar::repoint() {
    repoint_inner();
    AttachView(m_unit, CPODOwner<POD>::writable(), std::as_const(*this).pod().unit());
}

void CMeasuringResultScalar::_construct(bool keep) {
    CMeasuringResultBase::_construct(keep);
    m_unit._construct(keep);
    if (!keep)
        value() = 0.0f;
}

// The cast is unchecked, so other must already be known to be a scalar result.
bool CMeasuringResultScalar::_description_eq(CMeasuringResultBase const& other) const {
    return m_unit == static_cast<CMeasuringResultScalar const&>(other).m_unit;
}

// ---- scalar with target ----

CMeasuringResultScalarTarget::CMeasuringResultScalarTarget() {
    std::memset(CPODOwner<POD>::pod().bytes, 0, POD::size);
    _construct(false);
}

CMeasuringResultScalarTarget::CMeasuringResultScalarTarget(POD& record) : Nesting(record) {}

CMeasuringResultScalarTarget::CMeasuringResultScalarTarget(CMeasuringResultScalarTarget const& other)
    : CSerializable(), Nesting(other) {}

CMeasuringResultScalarTarget& CMeasuringResultScalarTarget::operator=(CMeasuringResultScalarTarget const& other) {
    Nesting::operator=(other);
    return *this;
}

void CMeasuringResultScalarTarget::_construct(bool keep) {
    CMeasuringResultScalar::_construct(keep);
    if (!keep)
        target(0);
}
