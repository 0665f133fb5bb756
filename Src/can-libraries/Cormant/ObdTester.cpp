// The OBD tester, vehicle simulator and CAN sequencer over their components.

#include "can-libraries/Cormant/CanSequencer.h"
#include "can-libraries/Cormant/ObdTester.h"

#include "can-libraries/components/Obd.h"
#include "can-libraries/components/Sequencer.h"
#include "can-libraries/components/Tromvel.h"

#include <memory>

namespace Cormant {

namespace {

// The handles in their order: the outside object, then the shell. Released in that order.
template <class Outside>
struct Handles {
    // Members are built in declaration order, not in the order written here: the shell must exist
    // before it is dereferenced for the outside object. The name is passed as a pointer into the
    // caller's string, which stays valid through this constructor.
    Handles(CString const& name, ZorCanDriverKvaser::CanControl* control)
        : shell(std::make_unique<Tromvel::CanControl>(control)),
          outside(std::make_unique<Outside>(name.GetString(), *shell)) {}
    ~Handles() {
        // The outside object was given a reference to the shell, so it goes while the shell still
        // exists.
        outside.reset();
        shell.reset();
    }
    Handles(Handles const&) = delete;
    Handles& operator=(Handles const&) = delete;

    // Keep the shell declared before the outside object; swapping the two would dereference an
    // unset pointer during construction.
    std::unique_ptr<Tromvel::CanControl> shell;
    std::unique_ptr<Outside> outside;
};

}  // namespace

// A struct of its own rather than an alias, so that the header can forward-declare it and keep the
// component types out of its includes.
struct MOBDTester : Handles<Brenlo::ZorCanLib::OBD::OBDTester> {
    using Handles::Handles;
};
struct MOBDVehicleSimulator : Handles<Brenlo::ZorCanLib::OBD::OBDVehicleSimulator> {
    using Handles::Handles;
};
struct MCanSequencer : Handles<Brenlo::ZorCanLib::Sequencer::SequencerController> {
    using Handles::Handles;
};

// A failure of the shell or the outside object leaves the constructor; nothing stays allocated.
COBDTester::COBDTester(CString instanceName, ZorCanDriverKvaser::CanControl* ucanControl)
    : m_impl(new MOBDTester(instanceName, ucanControl)) {}
// Deleted here, where the struct is complete; the header knows only its name.
COBDTester::~COBDTester() { delete m_impl; }
void COBDTester::ChangeSettings() { m_impl->outside->ChangeSettings(); }
void COBDTester::StartTimer() { m_impl->outside->StartTimer(); }
void COBDTester::SetTimer(int ms) { m_impl->outside->SetTimer(ms); }
void COBDTester::StopTimer() { m_impl->outside->StopTimer(); }
// Only forwards to the component; the handles stay allocated until the destructor.
void COBDTester::ShutDown() { m_impl->outside->Shutdown(); }
bool COBDTester::IsTimerEnabled() { return m_impl->outside->IsTimerEnabled(); }

// If the outside object throws, the shell already built is released by its unique_ptr and the new
// expression frees the block.
COBDVehicleSimulator::COBDVehicleSimulator(CString instanceName, ZorCanDriverKvaser::CanControl* ucanControl)
    : m_impl(new MOBDVehicleSimulator(instanceName, ucanControl)) {}
COBDVehicleSimulator::~COBDVehicleSimulator() { delete m_impl; }
void COBDVehicleSimulator::Activate(bool active) { m_impl->outside->Active(active); }

CCanSequencer::CCanSequencer(CString instanceName, ZorCanDriverKvaser::CanControl* ucanControl)
    : m_impl(new MCanSequencer(instanceName, ucanControl)) {}
CCanSequencer::~CCanSequencer() { delete m_impl; }
void CCanSequencer::ChangeSettings() { m_impl->outside->ChangeSettings(); }
void CCanSequencer::StartAction() { m_impl->outside->StartAction(); }
void CCanSequencer::StartTimer() { m_impl->outside->StartTimer(); }
void CCanSequencer::SetTimer(int ms) { m_impl->outside->SetTimer(ms); }
void CCanSequencer::StopTimer() { m_impl->outside->StopTimer(); }
void CCanSequencer::ShutDown() { m_impl->outside->Shutdown(); }
bool CCanSequencer::IsTimerEnabled() { return m_impl->outside->IsTimerEnabled(); }

}  // namespace Cormant
