#pragma once
// CtMultitrackWire, a buffer wire to the main thread for displays of many signal tracks: per
// measured quantity (the key without its test-step part) it lets a signal through at most once
// per gating time, with its resampling information and nothing else; a train that carries a
// synchronisation key passes whole. The wire never waits: a train without room is dropped.

#include "module-framework/BufferWire.h"

#include "Sibrant/Clavis.h"

#include "platform/core/Time.h"

#include <functional>
#include <map>
#include "processing-modules/TessilExport.h"

class TESSIL_EXPORT CtMultitrackWire : public CtBufferWire {
    DECLARE_DYNCREATE(CtMultitrackWire)
public:
    CtMultitrackWire();

    unsigned int GtingTime() const { return m_gatingTime; }
    void SetGatingTime(unsigned int ms) { m_gatingTime = ms; }
    // The millisecond tick count (32 bits, wrapping); the system's by default.
    void SetTickSource(std::function<DWORD()> ticks);

    // The sender's thread.
    void ScheduleData(CTrain const& train) const override;

protected:
    bool CheckForDueSignal(CClavis const& key) const;

private:
    unsigned int m_gatingTime = 50;
    std::function<DWORD()> m_ticks;
    // Used by the one sending thread only.
    mutable unsigned int m_lastTick = 0;
    mutable std::map<CClavis, unsigned int> m_lastPass;
};
