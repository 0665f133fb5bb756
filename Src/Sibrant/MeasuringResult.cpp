#include "Sibrant/MeasuringResult.h"

#include <typeinfo>
#include <utility>

std::atomic<uint32_t> CMeasuringResultBase::m_id{1};

CMeasuringResultBase::CMeasuringResultBase() : m_setPoint(pod().set_point()), m_clavis(pod().clavis()) {
    _construct(false);
}

CMeasuringResultBase::CMeasuringResultBase(POD& record)
    : Owner(record), m_setPoint(pod().set_point()), m_clavis(pod().clavis()) {}

CMeasuringResultBase::CMeasuringResultBase(CMeasuringResultBase const& other)
    : CSerializable(), Owner(other), m_setPoint(pod().set_point()), m_clavis(pod().clavis()) {}

CMeasuringResultBase& CMeasuringResultBase::operator=(CMeasuringResultBase const& other) {
    Owner::operator=(other);
    return *this;
}

void CMeasuringResultBase::repoint() {
    POD const& record = std::as_const(*this).pod();
    AttachView(m_setPoint, writable(), record.set_point());
    AttachView(m_clavis, writable(), record.clavis());
}

void CMeasuringResultBase::_construct(bool keep) {
    m_setPoint._construct(keep);
    m_clavis._construct(keep);
    if (keep)
        return;
    POD& record = pod();
    record.u64(POD::at_context, default_context);
    record.i32(POD::at_expire, default_expire);
    record.i32(POD::at_trigger, -1);
    record.i64(POD::at_cell, 0);
    record.u32(POD::at_id + 4, 0);
    touch();
}

void CMeasuringResultBase::new_id() {
    set_id(m_id.fetch_add(1, std::memory_order_relaxed));
    reset_block_counter();
}

bool CMeasuringResultBase::description_eq(CMeasuringResultBase const& other) const {
    return typeid(*this) == typeid(other) && _description_eq(other);
}

// ---- aggregate ----

CMeasuringResultAggregate::CMeasuringResultAggregate() { CMeasuringResultBase::_construct(false); }

CMeasuringResultAggregate::CMeasuringResultAggregate(POD& record) : Nesting(record) {}

CMeasuringResultAggregate::CMeasuringResultAggregate(CMeasuringResultAggregate const& other)
    : CSerializable(), Nesting(other) {}

CMeasuringResultAggregate& CMeasuringResultAggregate::operator=(CMeasuringResultAggregate const& other) {
    Nesting::operator=(other);
    return *this;
}
