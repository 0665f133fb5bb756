#include "Sibrant/ScalarResult.h"

#include <cstring>
#include <utility>

template <>
char const MarshalingYard::ID<CMeasuringResultScalar>::m_id[4] = {'M', 'R', 'S', 'W'};
template <>
char const MarshalingYard::ID<CMeasuringResultScalarTarget>::m_id[4] = {'M', 'R', 'S', 'T'};

// ---- scalar ----

CMeasuringResultScalar::CMeasuringResultScalar()
    : CMeasuringResultBase(CPODOwner<POD>::pod().head()), m_unit(CPODOwner<POD>::pod().unit())
{
    std::memset(CPODOwner<POD>::pod().bytes, 0, POD::size);
    _construct(false);
}

CMeasuringResultScalar::CMeasuringResultScalar(POD& record)
    : Owner(record), CMeasuringResultBase(CPODOwner<POD>::pod().head()),
      m_unit(CPODOwner<POD>::pod().unit())
{
}

CMeasuringResultScalar::CMeasuringResultScalar(CMeasuringResultScalar const& other)
    : CSerializable(), Owner(other), CMeasuringResultBase(CPODOwner<POD>::pod().head()),
      m_unit(CPODOwner<POD>::pod().unit())
{
}

CMeasuringResultScalar& CMeasuringResultScalar::operator=(CMeasuringResultScalar const& other)
{
    Owner::operator=(other);
    return *this;
}

void CMeasuringResultScalar::repoint()
{
    bool w = CPODOwner<POD>::writable();
    POD const& record = std::as_const(*this).pod();
    AttachView(static_cast<CMeasuringResultBase&>(*this), w, record.head());
    AttachView(m_unit, w, record.unit());
}

void CMeasuringResultScalar::_construct(bool keep)
{
    CMeasuringResultBase::_construct(keep);
    m_unit._construct(keep);
    if (!keep)
        value() = 0.0f;
}

bool CMeasuringResultScalar::_description_eq(CMeasuringResultBase const& other) const
{
    return m_unit == static_cast<CMeasuringResultScalar const&>(other).m_unit;
}

// ---- scalar with target ----

CMeasuringResultScalarTarget::CMeasuringResultScalarTarget()
    : CMeasuringResultScalar(CPODOwner<POD>::pod().scalar())
{
    std::memset(CPODOwner<POD>::pod().bytes, 0, POD::size);
    _construct(false);
}

CMeasuringResultScalarTarget::CMeasuringResultScalarTarget(POD& record)
    : Owner(record), CMeasuringResultScalar(CPODOwner<POD>::pod().scalar())
{
}

CMeasuringResultScalarTarget::CMeasuringResultScalarTarget(CMeasuringResultScalarTarget const& other)
    : CSerializable(), Owner(other), CMeasuringResultScalar(CPODOwner<POD>::pod().scalar())
{
}

CMeasuringResultScalarTarget& CMeasuringResultScalarTarget::operator=(CMeasuringResultScalarTarget const& other)
{
    Owner::operator=(other);
    return *this;
}

void CMeasuringResultScalarTarget::repoint()
{
    AttachView(static_cast<CMeasuringResultScalar&>(*this), CPODOwner<POD>::writable(),
               std::as_const(*this).pod().scalar());
}

void CMeasuringResultScalarTarget::_construct(bool keep)
{
    CMeasuringResultScalar::_construct(keep);
    if (!keep)
        target(0);
}

