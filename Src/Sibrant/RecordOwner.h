#pragma once
// The attach and serialise operations shared by the record classes whose nested views follow the
// record: every attach re-points the views (Self::repoint), and reading a buffer may also rebuild
// state kept outside the record (Self::read_attached, when Self has it).

#include "Sibrant/RecordBytes.h"

#include "Fundrel/PODs.h"

#include <type_traits>
#include <utility>

template <class Self, class POD>
class CRecordOwner : public CPODOwner<POD> {
public:
    void _assign_ptr(POD& record) {
        CPODOwner<POD>::_assign_ptr(record);
        self().repoint();
    }
    void _assign_ptr(POD const& record) {
        CPODOwner<POD>::_assign_ptr(record);
        self().repoint();
    }
    int read(void* buffer) override { return attach(*static_cast<POD*>(buffer)); }
    int read(void const* buffer) override { return attach(*static_cast<POD const*>(buffer)); }
    int write(void* target) const override { return CPODOwner<POD>::write(target); }
    unsigned length() const override { return static_cast<unsigned>(POD::size); }

protected:
    CRecordOwner() = default;
    explicit CRecordOwner(POD& record) : CPODOwner<POD>(record) {}
    CRecordOwner(CRecordOwner const& other) : CSerializable(), CPODOwner<POD>(other) {}
    // Copies the other's record (into the attached record while writable) and re-points.
    CRecordOwner& operator=(CRecordOwner const& other) {
        CPODOwner<POD>::operator=(other);
        self().repoint();
        return *this;
    }

private:
    Self& self() { return static_cast<Self&>(*this); }

    template <class Record>
    int attach(Record& record) {
        _assign_ptr(record);
        if constexpr (requires(Self & s) { s.read_attached(); })
            self().read_attached();
        return static_cast<int>(POD::size);
    }
};

// The part of an outer record that a base record class views: a record class whose constructor on
// a caller's record initialises it takes this form to view the part and keep its bytes.
template <class Record>
struct SNestedRecord {
    Record& record;
};

// The owner of an outer record whose base record class `Inner` views a part of it (an axis and its
// channel description, a signal and its result head). Self::inner_record(pod) names that part, for
// a const and a writable record alike; Self::repoint calls repoint_inner.
template <class Self, class POD, class Inner>
class CNestingRecordOwner : public CRecordOwner<Self, POD>, public Inner {
public:
    using Owner = CRecordOwner<Self, POD>;

    using CPODOwner<POD>::pod;
    using CPODOwner<POD>::ownmem;
    using Owner::_assign_ptr;
    int read(void* buffer) override { return Owner::read(buffer); }
    int read(void const* buffer) override { return Owner::read(buffer); }
    int write(void* target) const override { return Owner::write(target); }
    unsigned length() const override { return Owner::length(); }

protected:
    CNestingRecordOwner() : Inner(inner_view(Self::inner_record(CPODOwner<POD>::pod()))) {}
    explicit CNestingRecordOwner(POD& record)
        : Owner(record), Inner(inner_view(Self::inner_record(CPODOwner<POD>::pod()))) {}
    CNestingRecordOwner(CNestingRecordOwner const& other)
        : CSerializable(), Owner(other), Inner(inner_view(Self::inner_record(CPODOwner<POD>::pod()))) {}
    CNestingRecordOwner& operator=(CNestingRecordOwner const& other) {
        Owner::operator=(other);
        return *this;
    }

    // The inner record class views its part without changing it.
    template <class Record>
    static decltype(auto) inner_view(Record& part) {
        if constexpr (std::is_constructible_v<Inner, SNestedRecord<Record>>)
            return SNestedRecord<Record>{part};
        else
            return (part);
    }

    // Points the inner record class at its part of this record, as writable as this one is.
    void repoint_inner() {
        AttachView(static_cast<Inner&>(*this), CPODOwner<POD>::writable(),
                   Self::inner_record(std::as_const(*this).pod()));
    }
};
