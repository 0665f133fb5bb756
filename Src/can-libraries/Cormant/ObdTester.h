#pragma once
// The OBD tester and the vehicle simulator of the CAN components on a CAN channel. Each object
// owns its component object and the CAN-control shell around the channel's control, which is
// not owned: the host keeps it alive for the object's life. Construction fails with the
// component's error. Objects are not copied (one owner releases the component objects).

#include "can-libraries/Corvane/CanControl.h"

#include "platform/core/CString.h"
#include "can-libraries/Cormant/CormantExport.h"

namespace Cormant {

struct MOBDTester;
struct MOBDVehicleSimulator;

class CORMANT_EXPORT COBDTester {
public:
    COBDTester(CString instanceName, ZorCanDriverKvaser::CanControl* ucanControl);
    ~COBDTester();
    COBDTester(COBDTester const&) = delete;
    COBDTester& operator=(COBDTester const&) = delete;

    void ChangeSettings();
    void StartTimer();
    void SetTimer(int ms);
    void StopTimer();
    void ShutDown();
    bool IsTimerEnabled();

private:
    MOBDTester* m_impl;
};

class CORMANT_EXPORT COBDVehicleSimulator {
public:
    COBDVehicleSimulator(CString instanceName, ZorCanDriverKvaser::CanControl* ucanControl);
    ~COBDVehicleSimulator();
    COBDVehicleSimulator(COBDVehicleSimulator const&) = delete;
    COBDVehicleSimulator& operator=(COBDVehicleSimulator const&) = delete;

    void Activate(bool active);

private:
    MOBDVehicleSimulator* m_impl;
};

}  // namespace Cormant
