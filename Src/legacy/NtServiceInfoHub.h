#pragma once
// The process's service state: whether it runs as a service and whether that service is in
// normal operation, and a parameters-changed mark. The hosting side sets them; modules ask them
// from any thread (a change becomes visible to later reads, with no ordering to other data).
//
// _SafeType: a base for classes that guard their state with a recursive lock of their own; copies
// share the lock, which goes with the last of them.

#include "legacy/AntrelExport.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

class ANTREL_EXPORT CNtServiceInfoHub {
public:
    enum ServiceStatus_t : int32_t {
        NoService = 0,
        ServiceStopped = 1,
        ServiceRunning = 2,
        ServiceStarting = 3,
        ServiceStopping = 4,
        ServicePaused = 5,
    };

    CNtServiceInfoHub() = default;
    CNtServiceInfoHub(const CNtServiceInfoHub&) = default;
    CNtServiceInfoHub& operator=(const CNtServiceInfoHub&) = default;

    static bool IsService();
    static bool ServiceIsRunning();
    // No service, or a service in normal operation.
    static bool NormalOperation();
    static ServiceStatus_t ServiceStatus();
    static void SetServiceStatus(ServiceStatus_t status);
    static bool ParamsChanged();
    static void SetParamsChanged();
    static void ResetParamsChanged();

private:
    static std::atomic<ServiceStatus_t> g_serviceStatus;
    static std::atomic<bool> g_paramsChanged;
};

class ANTREL_EXPORT _SafeType {
public:
    _SafeType();
    _SafeType(const _SafeType& other);
    _SafeType& operator=(const _SafeType& other);
    virtual ~_SafeType();

protected:
    // The owning thread may enter again; each Lock needs one Unlock.
    void Lock() const;
    void Unlock() const;

private:
    std::shared_ptr<std::recursive_mutex> m_lock;
};
