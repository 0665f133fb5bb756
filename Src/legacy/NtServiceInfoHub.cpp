#include "legacy/NtServiceInfoHub.h"

std::atomic<CNtServiceInfoHub::ServiceStatus_t> CNtServiceInfoHub::g_serviceStatus{CNtServiceInfoHub::NoService};
std::atomic<bool> CNtServiceInfoHub::g_paramsChanged{false};

bool CNtServiceInfoHub::IsService() { return ServiceStatus() != NoService; }

bool CNtServiceInfoHub::ServiceIsRunning() { return ServiceStatus() == ServiceRunning; }

bool CNtServiceInfoHub::NormalOperation() {
    const ServiceStatus_t status = ServiceStatus();
    return status == NoService || status == ServiceRunning;
}

CNtServiceInfoHub::ServiceStatus_t CNtServiceInfoHub::ServiceStatus() {
    return g_serviceStatus.load(std::memory_order_relaxed);
}

void CNtServiceInfoHub::SetServiceStatus(ServiceStatus_t status) {
    g_serviceStatus.store(status, std::memory_order_relaxed);
}

bool CNtServiceInfoHub::ParamsChanged() { return g_paramsChanged.load(std::memory_order_relaxed); }

void CNtServiceInfoHub::SetParamsChanged() { g_paramsChanged.store(true, std::memory_order_relaxed); }

void CNtServiceInfoHub::ResetParamsChanged() { g_paramsChanged.store(false, std::memory_order_relaxed); }

_SafeType::_SafeType() : m_lock(std::make_shared<std::recursive_mutex>()) {}

_SafeType::_SafeType(const _SafeType& other) : m_lock(other.m_lock) {}

// Taking the other's share before giving up the own one keeps a self-assignment's lock alive.
_SafeType& _SafeType::operator=(const _SafeType& other) {
    m_lock = other.m_lock;
    return *this;
}

_SafeType::~_SafeType() = default;

void _SafeType::Lock() const { m_lock->lock(); }

void _SafeType::Unlock() const { m_lock->unlock(); }
