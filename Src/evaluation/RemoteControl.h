#pragma once
// Four process-wide slots, CRemoteControl<0> to <3>, each carrying a text command of the PLC
// protocol to at most one receiver of its slot and returning the receiver's verdict. A receiver
// (a CCommandReceiver<CRemoteControl<N>>) is registered from its construction to its
// destruction; a later receiver replaces an earlier one. Main thread only; nothing locks.

#include "evaluation/VerdanExport.h"

template <int N>
class CRemoteControl;

template <class Control>
class CCommandReceiver;

template <int N>
class CCommandReceiver<CRemoteControl<N>> {
public:
    CCommandReceiver() { CRemoteControl<N>::Object().Register(*this); }
    virtual ~CCommandReceiver() { CRemoteControl<N>::Object().Release(*this); }
    CCommandReceiver(CCommandReceiver const&) = delete;
    CCommandReceiver& operator=(CCommandReceiver const&) = delete;

    virtual bool OnRemoteMessage(wchar_t const* command) = 0;
};

template <int N>
class CRemoteControl {
public:
    using Receiver = CCommandReceiver<CRemoteControl<N>>;

    // Created with no receiver on first use.
    static CRemoteControl& Object();

    void Register(Receiver& receiver);
    // Only when this receiver is the registered one.
    void Release(Receiver& receiver);
    // The receiver's answer; false without a receiver.
    bool Message(wchar_t const* command);

private:
    CRemoteControl() = default;

    Receiver* m_receiver = nullptr;
};

extern template class VERDAN_EXPORT CRemoteControl<0>;
extern template class VERDAN_EXPORT CRemoteControl<1>;
extern template class VERDAN_EXPORT CRemoteControl<2>;
extern template class VERDAN_EXPORT CRemoteControl<3>;
