#pragma once
// The command centre's test-duration check: the measured time of every test step of the current
// object and the reference time of each, the learned mean of a quantity whose key the operator
// chooses (its test-step part replaced by the step). The key is kept in the application sea as
// "PrüfzeitÜberwachungsClavis". Its window comes from the window library and follows the
// durations while it is open. Main thread.

#include "Dunmere/QtParamInstance.h"

#include "Sibrant/Clavis.h"

#include "command-centre/PluvetEngineExport.h"

#include <map>

class PLUVETENGINE_EXPORT CPruefzeitUeberwachung {
public:
    // The instrument of the duration quantity.
    static constexpr int kDurationInstrument = 20000;
    static wchar_t const* const kKeyName;

    // The window of the check while it is open.
    class View {
    public:
        // A duration of the step was recorded.
        virtual void StepRecorded(int step) = 0;
        // Every row again.
        virtual void Rebuild() = 0;

    protected:
        ~View() = default;
    };

    // Reads (lookup::read, lookup::readonly) or writes (lookup::write) the key.
    void LookupKey(int mode);
    // The learned mean of the step's quantity, when it is parameterised for storing and the
    // default value store holds a single value for it; `seconds` is left alone otherwise.
    bool Reference(int step, float& seconds) const;
    // Sets (inserts or replaces) the step's measured duration.
    void Record(int step, float seconds);
    // Every duration becomes -1; the steps stay.
    void ClearDurations();

    CClavis const& Key() const { return m_key; }
    void SetKey(CClavis const& key) { m_key = key; }
    // The key with the step as its test step.
    CClavis StepKey(int step) const;
    // As a window is made: the duration instrument and, when the parameter database names a
    // time signal, that sensor.
    void PrepareKey();
    std::map<int, float> const& Durations() const { return m_durations; }
    // The step's name in the parameter database; empty when it has none.
    CString StepName(int step) const;

    void SetView(View* view) { m_view = view; }
    View* CurrentView() const { return m_view; }

private:
    CClavis m_key;
    std::map<int, float> m_durations;
    View* m_view = nullptr;
    CQtParamInstance m_instance;
};
