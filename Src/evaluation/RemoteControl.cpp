#include "evaluation/RemoteControl.h"

template <int N>
CRemoteControl<N>& CRemoteControl<N>::Object() {
    static CRemoteControl control;
    return control;
}

template <int N>
void CRemoteControl<N>::Register(Receiver& receiver) {
    m_receiver = &receiver;
}

template <int N>
void CRemoteControl<N>::Release(Receiver& receiver) {
    if (m_receiver == &receiver)
        m_receiver = nullptr;
}

template <int N>
bool CRemoteControl<N>::Message(wchar_t const* command) {
    return m_receiver != nullptr && m_receiver->OnRemoteMessage(command);
}

template class CRemoteControl<0>;
template class CRemoteControl<1>;
template class CRemoteControl<2>;
template class CRemoteControl<3>;
