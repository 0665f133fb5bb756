#pragma once
// The CAN sequencer of the CAN components on a CAN channel. The object owns its component object
// and the CAN-control shell around the channel's control, which is not owned: the host keeps it
// alive for the sequencer's life. Construction fails with the component's error. Sequencers are
// not copied (one owner releases the component objects).

#include "can-libraries/Corvane/CanControl.h"

#include "platform/core/CString.h"
#include "can-libraries/Cormant/CormantExport.h"

namespace Cormant {

struct MCanSequencer;

class CORMANT_EXPORT CCanSequencer {
public:
    CCanSequencer(CString instanceName, ZorCanDriverKvaser::CanControl* ucanControl);
    ~CCanSequencer();
    CCanSequencer(CCanSequencer const&) = delete;
    CCanSequencer& operator=(CCanSequencer const&) = delete;

    void ChangeSettings();
    void StartAction();
    void StartTimer();
    void SetTimer(int ms);
    void StopTimer();
    void ShutDown();
    bool IsTimerEnabled();

private:
    MCanSequencer* m_impl;
};

}  // namespace Cormant
