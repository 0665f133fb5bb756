#pragma once
// The CAN sources that act on their bus through the CAN components. A CCanVehicleSender (type 1)
// answers like a vehicle: its OBD vehicle simulator is active while the source runs, and it
// delivers no frames. A CCanObdProbe (type 2) runs a CAN sequencer on its channel: the single
// list at start when "execute at start" is set and whenever asked, the regular list every timer
// period while "active" is set; the frames it receives go into the stream like those of a
// standard source. Both make their outside object at the first start and keep it until they go.
// The sequencer source keeps its timer resolution, active and execute-at-start flags in the
// application-sea entry of its name. Main thread, but for the read monitor and the block thread.

#include "can-modules/engine/CanSource.h"
#include "can-modules/engine/ComponentRuntimeGuard.h"

#include "can-libraries/Cormant/CanSequencer.h"
#include "can-libraries/Cormant/ObdTester.h"

#include <memory>
#include "can-modules/KorvidEngineExport.h"

namespace korvid {

constexpr int kDefaultTimerResolution = 10;

// What the sequencer's dialog exchanges with its source.
struct SequencerFields {
    bool executeAtStart = false;
    bool active = false;
    int timerResolution = kDefaultTimerResolution;
    bool operator==(SequencerFields const& other) const {
        return executeAtStart == other.executeAtStart && active == other.active &&
               timerResolution == other.timerResolution;
    }
};

// The vehicle simulator of a source, made on first need.
class KORVIDENGINE_EXPORT SimulatorHolder {
public:
    SimulatorHolder(CString name, ZorCanDriverKvaser::CanControl* control);
    // Made when there is none; false (with one warning) when the components refuse.
    bool make();
    void activate(bool active);
    bool exists() const { return m_simulator != nullptr; }
    void release() { m_simulator.reset(); }
    CString const& name() const { return m_name; }

private:
    ComponentRuntimeGuard m_runtime;
    CString m_name;
    ZorCanDriverKvaser::CanControl* m_control;
    std::unique_ptr<Cormant::COBDVehicleSimulator> m_simulator;
};

// The CAN sequencer of a source, made on first need with the stored timer period.
class KORVIDENGINE_EXPORT SequencerHolder {
public:
    SequencerHolder(CString name, ZorCanDriverKvaser::CanControl* control);
    bool make();
    bool exists() const { return m_sequencer != nullptr; }
    void release() { m_sequencer.reset(); }
    CString const& name() const { return m_name; }
    int stored_timer() const { return m_storedTimer; }
    void set_stored_timer(int ms) { m_storedTimer = ms; }

    // Passed on while a sequencer exists; nothing otherwise.
    void change_settings();
    void start_action();
    void start_timer();
    void stop_timer();
    void shut_down();
    bool timer_enabled() const;

private:
    ComponentRuntimeGuard m_runtime;
    CString m_name;
    ZorCanDriverKvaser::CanControl* m_control;
    int m_storedTimer = -1;
    std::unique_ptr<Cormant::CCanSequencer> m_sequencer;
};

}  // namespace korvid

class KORVIDENGINE_EXPORT CCanVehicleSender : public CCanSource {
public:
    CCanVehicleSender(CSlowAsyncSourcePlugin* module, int type, CString const& name, int channel, int bitrate);
    ~CCanVehicleSender() override;

    bool start() override;
    bool stop() override;
    // The received frames are dropped: the source delivers none.
    bool collect() override;

    korvid::SimulatorHolder const& holder() const { return m_holder; }

private:
    korvid::SimulatorHolder m_holder;
};

class KORVIDENGINE_EXPORT CCanObdProbe : public CCanSource {
public:
    CCanObdProbe(CSlowAsyncSourcePlugin* module, int type, CString const& name, int channel, int bitrate);
    ~CCanObdProbe() override;

    bool start() override;
    bool stop() override;
    bool has_settings() const override { return true; }
    void open_settings() override;
    void renamed() override;

    void start_action();
    void change_settings();
    void set_active(bool active);
    // The dialog's values taken over and stored; false (nothing changed, one warning) for a timer
    // resolution below 1 ms.
    bool apply_dialog(korvid::SequencerFields const& fields);
    void save_settings() const;

    korvid::SequencerFields settings() const { return m_settings; }
    // The fields the dialog shows when it opens.
    korvid::SequencerFields dialog_fields() const { return m_dialog; }
    korvid::SequencerHolder& holder() { return m_holder; }

private:
    void read_settings();

    korvid::SequencerHolder m_holder;
    korvid::SequencerFields m_settings;
    korvid::SequencerFields m_dialog;
    ZorCanDriverKvaser::CallbackToken m_monitor = 0;
};
