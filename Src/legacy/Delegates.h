#pragma once
// Call-back delegates: a value that wraps one call to a free function or to a member of a client
// object, with no, one or two arguments. Copies share one reference-counted target; Clone makes
// an independent one; an empty delegate does nothing when called. Every delegate object comes
// from the delegate pool (objects up to 64 bytes); the shared counts come from the heap.
//
// A client target only points at its client: the client must outlive every delegate on it.
// Threads: handles sharing a target may be copied and dropped on different threads (the count is
// atomic); a call runs on the calling thread.

#include <atomic>
#include <cstddef>
#include <new>
#include <utility>
#include "legacy/AntrelExport.h"

namespace DelegateMem {

// Class-level allocation from the delegate pool for objects up to 64 bytes.
class ANTREL_EXPORT PooledMemObject {
public:
    PooledMemObject() = default;
    PooledMemObject(const PooledMemObject&) = default;
    PooledMemObject& operator=(const PooledMemObject&) = default;
    virtual ~PooledMemObject() = default;

    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);

    static constexpr std::size_t kPooledSize = 64;
};

}  // namespace DelegateMem

template <class B, class D>
class CDelegateHandle : public DelegateMem::PooledMemObject {
public:
    explicit CDelegateHandle(B* target = nullptr) : m_target(target) {
        if (!target)
            return;
        try {
            m_count = new std::atomic<long>(1);
        } catch (...) {
            delete target;
            throw;
        }
    }
    CDelegateHandle(const CDelegateHandle& other) : DelegateMem::PooledMemObject(other) { Take(other); }
    CDelegateHandle& operator=(const CDelegateHandle& other) {
        B* target = m_target;
        std::atomic<long>* count = m_count;
        Take(other);
        Release(target, count);
        return *this;
    }
    ~CDelegateHandle() override { Release(m_target, m_count); }

    D Clone() const { return D(m_target ? static_cast<B*>(m_target->Clone()) : nullptr); }
    bool IsNull() const { return m_target == nullptr; }

protected:
    B* Target() const { return m_target; }

private:
    void Take(const CDelegateHandle& other) {
        m_target = other.m_target;
        m_count = other.m_count;
        if (m_count)
            m_count->fetch_add(1, std::memory_order_relaxed);
    }
    static void Release(B* target, std::atomic<long>* count) {
        if (count && count->fetch_sub(1, std::memory_order_acq_rel) == 1) {
            delete target;
            delete count;
        }
    }

    B* m_target = nullptr;
    std::atomic<long>* m_count = nullptr;
};

// ---- No argument ----

class ANTREL_EXPORT CVoidDelegate_Base : public DelegateMem::PooledMemObject {
public:
    CVoidDelegate_Base() = default;
    CVoidDelegate_Base(const CVoidDelegate_Base&) = default;
    CVoidDelegate_Base& operator=(const CVoidDelegate_Base&) = default;
    ~CVoidDelegate_Base() override;
    virtual void operator()() const = 0;
    // A new target the caller owns.
    virtual CVoidDelegate_Base* Clone() const = 0;
};

class ANTREL_EXPORT CStaticVoidDelegate_Imp : public CVoidDelegate_Base {
public:
    explicit CStaticVoidDelegate_Imp(void (*function)()) : m_function(function) {}
    CStaticVoidDelegate_Imp(const CStaticVoidDelegate_Imp&) = default;
    CStaticVoidDelegate_Imp& operator=(const CStaticVoidDelegate_Imp&) = default;
    ~CStaticVoidDelegate_Imp() override;
    void operator()() const override;
    CVoidDelegate_Base* Clone() const override;

private:
    void (*m_function)();
};

template <class C>
class CClientVoidDelegate_Imp : public CVoidDelegate_Base {
public:
    CClientVoidDelegate_Imp(C* client, void (C::*member)()) : m_client(client), m_member(member) {}
    void operator()() const override { (m_client->*m_member)(); }
    CVoidDelegate_Base* Clone() const override { return new CClientVoidDelegate_Imp(*this); }

private:
    C* m_client;
    void (C::*m_member)();
};

class ANTREL_EXPORT CVoidDelegate : public CDelegateHandle<CVoidDelegate_Base, CVoidDelegate> {
public:
    explicit CVoidDelegate(CVoidDelegate_Base* target = nullptr) : CDelegateHandle(target) {}
    ~CVoidDelegate() override;
    void operator()() const {
        if (CVoidDelegate_Base* target = Target())
            (*target)();
    }
};

// ---- One argument ----

template <class T>
class CArgDelegate_Base : public DelegateMem::PooledMemObject {
public:
    virtual void operator()(T argument) const = 0;
    virtual CArgDelegate_Base* Clone() const = 0;
};

template <class C, class T>
class CClientArgDelegate_Imp : public CArgDelegate_Base<T> {
public:
    CClientArgDelegate_Imp(C* client, void (C::*member)(T)) : m_client(client), m_member(member) {}
    void operator()(T argument) const override { (m_client->*m_member)(static_cast<T>(argument)); }
    CArgDelegate_Base<T>* Clone() const override { return new CClientArgDelegate_Imp(*this); }

private:
    C* m_client;
    void (C::*m_member)(T);
};

template <class T>
class CArgDelegate : public CDelegateHandle<CArgDelegate_Base<T>, CArgDelegate<T>> {
public:
    explicit CArgDelegate(CArgDelegate_Base<T>* target = nullptr)
        : CDelegateHandle<CArgDelegate_Base<T>, CArgDelegate<T>>(target) {}
    void operator()(T argument) const {
        if (auto* target = this->Target())
            (*target)(static_cast<T>(argument));
    }
};

// A void delegate that calls an argument delegate with a stored argument (a reference argument
// stays a reference to the same object).
template <class T>
class CArgReducerDelegate_Imp : public CVoidDelegate_Base {
public:
    CArgReducerDelegate_Imp(CArgDelegate<T> delegate, T argument)
        : m_delegate(std::move(delegate)), m_argument(static_cast<T>(argument)) {}
    void operator()() const override { m_delegate(static_cast<T>(m_argument)); }
    CVoidDelegate_Base* Clone() const override {
        return new CArgReducerDelegate_Imp(m_delegate.Clone(), static_cast<T>(m_argument));
    }

private:
    CArgDelegate<T> m_delegate;
    T m_argument;
};

// ---- Two arguments ----

template <class T1, class T2>
class CArgArgDelegate_Base : public DelegateMem::PooledMemObject {
public:
    virtual void operator()(T1 first, T2 second) const = 0;
    virtual CArgArgDelegate_Base* Clone() const = 0;
};

template <class C, class T1, class T2>
class CClientArgArgDelegate_Imp : public CArgArgDelegate_Base<T1, T2> {
public:
    CClientArgArgDelegate_Imp(C* client, void (C::*member)(T1, T2)) : m_client(client), m_member(member) {}
    void operator()(T1 first, T2 second) const override {
        (m_client->*m_member)(static_cast<T1>(first), static_cast<T2>(second));
    }
    CArgArgDelegate_Base<T1, T2>* Clone() const override { return new CClientArgArgDelegate_Imp(*this); }

private:
    C* m_client;
    void (C::*m_member)(T1, T2);
};

template <class T1, class T2>
class CArgArgDelegate : public CDelegateHandle<CArgArgDelegate_Base<T1, T2>, CArgArgDelegate<T1, T2>> {
public:
    explicit CArgArgDelegate(CArgArgDelegate_Base<T1, T2>* target = nullptr)
        : CDelegateHandle<CArgArgDelegate_Base<T1, T2>, CArgArgDelegate<T1, T2>>(target) {}
    void operator()(T1 first, T2 second) const {
        if (auto* target = this->Target())
            (*target)(static_cast<T1>(first), static_cast<T2>(second));
    }
};

// ---- Makers ----

namespace VoidDelegate {
ANTREL_EXPORT CVoidDelegate MakeStatic(void (*function)());
template <class C>
CVoidDelegate MakeClient(C* client, void (C::*member)()) {
    return CVoidDelegate(new CClientVoidDelegate_Imp<C>(client, member));
}
// Shares the given delegate's target and stores the argument.
template <class T, class A>
CVoidDelegate MakeReducer(CArgDelegate<T> delegate, A&& argument) {
    return CVoidDelegate(new CArgReducerDelegate_Imp<T>(std::move(delegate), static_cast<T>(argument)));
}
}  // namespace VoidDelegate

namespace ArgDelegate {
template <class C, class T>
CArgDelegate<T> MakeClient(C* client, void (C::*member)(T)) {
    return CArgDelegate<T>(new CClientArgDelegate_Imp<C, T>(client, member));
}
template <class C, class T1, class T2>
CArgArgDelegate<T1, T2> MakeClient(C* client, void (C::*member)(T1, T2)) {
    return CArgArgDelegate<T1, T2>(new CClientArgArgDelegate_Imp<C, T1, T2>(client, member));
}
// The reducer's second name.
template <class T, class A>
CVoidDelegate Reduce(CArgDelegate<T> delegate, A&& argument) {
    return VoidDelegate::MakeReducer(std::move(delegate), static_cast<A&&>(argument));
}
}  // namespace ArgDelegate

namespace ArgArgDelegate {
template <class C, class T1, class T2>
CArgArgDelegate<T1, T2> MakeClient(C* client, void (C::*member)(T1, T2)) {
    return CArgArgDelegate<T1, T2>(new CClientArgArgDelegate_Imp<C, T1, T2>(client, member));
}
}  // namespace ArgArgDelegate
