#pragma once
// What the derived speed sources and the pulse generators share: the block's samples as floats,
// the speed lists of a train by application signal, and the hook through which the window library
// shows their settings windows.

#include "Runcible/Train.h"

#include <cstdint>
#include "speed-and-resampling/VarnockExport.h"

class CDzPulsListe;
template <class T>
class CTypedSignal;
class CModule;
class CSignalBase;
class CSimpleDataPacket;
class CThreadMessageClient;

namespace varnock {

// The samples of a float signal, or the float bits of a raw one; null for other signals or when
// the block holds fewer than length times channels values.
VARNOCK_EXPORT float* BlockFloats(CSignalBase& signal);
VARNOCK_EXPORT float const* BlockFloats(CSignalBase const& signal);
// The number of samples of the block (X axis 0), 0 for a negative count.
VARNOCK_EXPORT unsigned BlockLength(CSignalBase const& signal);

// The block's signal in a train: the first carried signal, or a raw signal wagon read into
// `buffer`; null when none.
VARNOCK_EXPORT CSignalBase* FindBlockSignal(CTrain const& train, CTypedSignal<uint32_t>& buffer);

// The speed lists of a train with the given application signal: the first or the last one; raw
// wagons are read into `buffer`. Null when none.
VARNOCK_EXPORT CDzPulsListe* FindSpeedList(CTrain const& train, int appSignal, bool last, CDzPulsListe& buffer);
// The same for a list the caller changes: a match in a raw wagon is read into `buffer` and that
// wagon then carries `buffer` itself, so the change travels on with the train (the buffer must
// outlive the train's use).
VARNOCK_EXPORT CDzPulsListe* FindSpeedListToChange(CTrain& train, int appSignal, bool last, CDzPulsListe& buffer);

// The settings windows of the derived speed sources, the zero-pulse marker and the generators,
// filled by the window library. Main thread.
class VARNOCK_EXPORT DerivedSourceWindows {
public:
    virtual ~DerivedSourceWindows() = default;
    // Shows the module's settings window, or closes it when it is open.
    virtual void Toggle(CModule& module) = 0;
    // Shows it with the module's values, or brings it to the front with them.
    virtual void Show(CModule& module) = 0;
    virtual bool IsOpen(CModule const& module) const = 0;
    // The worker sent something the window shows.
    virtual void Update(CModule& module) = 0;
    virtual void Forget(CModule const& module) = 0;
};

VARNOCK_EXPORT void RegisterDerivedSourceWindows(DerivedSourceWindows* windows);
VARNOCK_EXPORT DerivedSourceWindows* GetDerivedSourceWindows();
// The same through the registered window library; nothing without one.
VARNOCK_EXPORT void ToggleWindow(CModule& module);
VARNOCK_EXPORT void ShowWindow(CModule& module);
VARNOCK_EXPORT void UpdateWindow(CModule& module);
VARNOCK_EXPORT void ForgetWindow(CModule const& module);

// A speed for the main thread: one float (revolutions per second) and one int (its kind).
VARNOCK_EXPORT void SendSpeedPacket(CThreadMessageClient& client, CSimpleDataPacket& buffer, float speed, int kind);

}  // namespace varnock
