#pragma once
// The layered-window fade of the toolkit's dialogs and sheets: on every tick of the owner's
// 25 ms timer the alpha moves by a fixed step towards the target.

#include "dialog-toolkit/FacettaExport.h"

class FACETTA_EXPORT CFade {
public:
    static constexpr int kTick = 25;  // ms per step

    // Starts a fade from `current` to `target` (clamped to 0..255) over `durationMs`, at least
    // one tick: step = (target - current) / (duration / 25), truncated toward zero, so a step that
    // truncates to 0 fades nothing. False when the target is the current alpha: nothing to start.
    bool Start(int current, int target, int durationMs);
    // The alpha after one tick, never past the target (reaching it ends the fade); -1 when no
    // fade is running, and the owner kills its timer.
    int Tick(int current);
    void Stop() { m_step = 0; }

    int Step() const { return m_step; }
    int Target() const { return m_target; }

private:
    int m_target = 255;
    int m_step = 0;
};
