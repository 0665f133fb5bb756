#include "Sibrant/MeasuringResult.h"

#include <typeinfo>

std::atomic<uint32_t> CMeasuringResultBase::m_id{1};

CMeasuringResultBase::CMeasuringResultBase() : m_setPoint(pod().set_point()), m_clavis(pod().clavis())
{
    _construct(false);
}

CMeasuringResultBase::CMeasuringResultBase(POD& record)
    : CPODOwner<POD>(record), m_setPoint(pod().set_point()), m_clavis(pod().clavis())
{
}

CMeasuringResultBase::CMeasuringResultBase(CMeasuringResultBase const& other)
    : CSerializable(), CPODOwner<POD>(other), m_setPoint(pod().set_point()), m_clavis(pod().clavis())
{
}

CMeasuringResultBase& CMeasuringResultBase::operator=(CMeasuringResultBase const& other)
{
    CPODOwner<POD>::operator=(other);
    repoint();
    return *this;
}

void CMeasuringResultBase::repoint()
{
    if (writable())
    {
        m_setPoint._assign_ptr(pod().set_point());
        m_clavis._assign_ptr(pod().clavis());
    }
    else
    {
        POD const& record = static_cast<CMeasuringResultBase const&>(*this).pod();
        m_setPoint._assign_ptr(record.set_point());
        m_clavis._assign_ptr(record.clavis());
    }
}

void CMeasuringResultBase::_assign_ptr(POD& record)
{
    CPODOwner<POD>::_assign_ptr(record);
    repoint();
}

void CMeasuringResultBase::_assign_ptr(POD const& record)
{
    CPODOwner<POD>::_assign_ptr(record);
    repoint();
}

int CMeasuringResultBase::read(void* buffer)
{
    _assign_ptr(*static_cast<POD*>(buffer));
    return static_cast<int>(POD::size);
}

int CMeasuringResultBase::read(void const* buffer)
{
    _assign_ptr(*static_cast<POD const*>(buffer));
    return static_cast<int>(POD::size);
}

void CMeasuringResultBase::_construct(bool keep)
{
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

void CMeasuringResultBase::new_id()
{
    set_id(m_id.fetch_add(1, std::memory_order_relaxed));
    reset_block_counter();
}

bool CMeasuringResultBase::description_eq(CMeasuringResultBase const& other) const
{
    return typeid(*this) == typeid(other) && _description_eq(other);
}

// ---- aggregate ----

CMeasuringResultAggregate::CMeasuringResultAggregate()
    : CMeasuringResultBase(CPODOwner<POD>::pod())
{
    CMeasuringResultBase::_construct(false);
}

CMeasuringResultAggregate::CMeasuringResultAggregate(POD& record)
    : CPODOwner<POD>(record), CMeasuringResultBase(CPODOwner<POD>::pod())
{
}

CMeasuringResultAggregate::CMeasuringResultAggregate(CMeasuringResultAggregate const& other)
    : CSerializable(), CPODOwner<POD>(other), CMeasuringResultBase(CPODOwner<POD>::pod())
{
}

CMeasuringResultAggregate& CMeasuringResultAggregate::operator=(CMeasuringResultAggregate const& other)
{
    CPODOwner<POD>::operator=(other);
    repoint_result();
    return *this;
}

void CMeasuringResultAggregate::repoint_result()
{
    if (CPODOwner<POD>::writable())
        CMeasuringResultBase::_assign_ptr(CPODOwner<POD>::pod());
    else
        CMeasuringResultBase::_assign_ptr(static_cast<CPODOwner<POD> const&>(*this).pod());
}

void CMeasuringResultAggregate::_assign_ptr(POD& record)
{
    CPODOwner<POD>::_assign_ptr(record);
    repoint_result();
}

void CMeasuringResultAggregate::_assign_ptr(POD const& record)
{
    CPODOwner<POD>::_assign_ptr(record);
    repoint_result();
}

int CMeasuringResultAggregate::read(void* buffer)
{
    _assign_ptr(*static_cast<POD*>(buffer));
    return static_cast<int>(POD::size);
}

int CMeasuringResultAggregate::read(void const* buffer)
{
    _assign_ptr(*static_cast<POD const*>(buffer));
    return static_cast<int>(POD::size);
}
