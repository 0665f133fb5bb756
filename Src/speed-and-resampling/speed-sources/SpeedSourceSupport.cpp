#include "speed-and-resampling/speed-sources/SpeedSourceSupport.h"

#include "Sibrant/DzPulsListe.h"
#include "Sibrant/Signal.h"

#include "Runcible/SimpleDataPacket.h"
#include "Runcible/ThreadMessageServer.h"

#include <atomic>

namespace {

// A list in a raw wagon, read only as far as the wagon reaches; false for a cut image.
bool ReadRaw(CTrain::SWagon const& wagon, CDzPulsListe& buffer) {
    if (wagon.data == nullptr || wagon.len < CTrain::headlen)
        return false;
    return buffer.read(wagon.data, wagon.len - CTrain::headlen) >= 0;
}

}  // namespace

namespace varnock {

float* BlockFloats(CSignalBase& signal) {
    CDescription const& description = signal.description();
    size_t const needed = static_cast<size_t>(BlockLength(signal)) * description.YDims();
    if (auto* f = dynamic_cast<CTypedSignal<float>*>(&signal))
        return f->samples() >= needed ? f->begin() : nullptr;
    if (auto* raw = dynamic_cast<CTypedSignal<uint32_t>*>(&signal))
        return raw->samples() >= needed ? reinterpret_cast<float*>(raw->begin()) : nullptr;
    return nullptr;
}

// The samples are only looked at.
float const* BlockFloats(CSignalBase const& signal) { return BlockFloats(const_cast<CSignalBase&>(signal)); }

unsigned BlockLength(CSignalBase const& signal) {
    int const count = signal.description().X(0).count();
    return count > 0 ? static_cast<unsigned>(count) : 0u;
}

CSignalBase* FindBlockSignal(CTrain const& train, CTypedSignal<uint32_t>& buffer) {
    for (CTrain::SWagon const& wagon : train) {
        if (wagon.object != nullptr) {
            if (auto* signal = dynamic_cast<CSignalBase*>(wagon.object))
                return signal;
        } else if (CSignalBase* signal = CWagonBuffer<CTypedSignal<uint32_t>>::Get(&wagon, buffer)) {
            return signal;
        }
    }
    return nullptr;
}

namespace {
// The one search: the matched list and, when it came from a raw wagon, that wagon.
CDzPulsListe* SearchSpeedList(CTrain const& train, int appSignal, bool last, CDzPulsListe& buffer,
                              CTrain::SWagon const** rawMatch) {
    CDzPulsListe* found = nullptr;
    CTrain::SWagon const* raw = nullptr;
    for (CTrain::SWagon const& wagon : train) {
        if (wagon.id != MarshalingYard::ID<CDzPulsListe>::id())
            continue;
        if (wagon.object != nullptr) {
            auto* list = dynamic_cast<CDzPulsListe*>(wagon.object);
            if (list == nullptr || list->SignalId() != appSignal)
                continue;
            found = list;
            raw = nullptr;
        } else {
            if (!ReadRaw(wagon, buffer) || buffer.SignalId() != appSignal)
                continue;
            found = &buffer;
            raw = &wagon;
        }
        if (!last)
            break;
    }
    // Later raw wagons may have overwritten the buffer: read the match again.
    if (last && raw != nullptr)
        ReadRaw(*raw, buffer);
    *rawMatch = raw;
    return found;
}
}  // namespace

CDzPulsListe* FindSpeedList(CTrain const& train, int appSignal, bool last, CDzPulsListe& buffer) {
    CTrain::SWagon const* raw = nullptr;
    return SearchSpeedList(train, appSignal, last, buffer, &raw);
}

CDzPulsListe* FindSpeedListToChange(CTrain& train, int appSignal, bool last, CDzPulsListe& buffer) {
    CTrain::SWagon const* raw = nullptr;
    CDzPulsListe* const found = SearchSpeedList(train, appSignal, last, buffer, &raw);
    if (raw != nullptr) {
        // The train owns the wagon; it now carries the buffer the list was read into.
        auto* wagon = const_cast<CTrain::SWagon*>(raw);
        *wagon = CTrain::SWagon{wagon->id, 0, &buffer, nullptr};
    }
    return found;
}

namespace {
std::atomic<DerivedSourceWindows*>& DerivedSourceWindowsHook() {
    static std::atomic<DerivedSourceWindows*> hook{nullptr};
    return hook;
}
}  // namespace

void RegisterDerivedSourceWindows(DerivedSourceWindows* windows) { DerivedSourceWindowsHook().store(windows); }

DerivedSourceWindows* GetDerivedSourceWindows() { return DerivedSourceWindowsHook().load(); }

void ToggleWindow(CModule& module) {
    if (DerivedSourceWindows* windows = GetDerivedSourceWindows())
        windows->Toggle(module);
}

void ShowWindow(CModule& module) {
    if (DerivedSourceWindows* windows = GetDerivedSourceWindows())
        windows->Show(module);
}

void UpdateWindow(CModule& module) {
    if (DerivedSourceWindows* windows = GetDerivedSourceWindows())
        windows->Update(module);
}

void ForgetWindow(CModule const& module) {
    if (DerivedSourceWindows* windows = GetDerivedSourceWindows())
        windows->Forget(module);
}

void SendSpeedPacket(CThreadMessageClient& client, CSimpleDataPacket& buffer, float speed, int kind) {
    CSimpleParameterPacket values(buffer, 1, 1, 0);
    values.SetFloat(0, speed);
    values.SetInt(0, kind);
    client.SendeDatenAnMainThread(buffer);
}

}  // namespace varnock
