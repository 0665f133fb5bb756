#pragma once
// The settings dialogs of the OBD tester (which PIDs it asks for at every tick) and of the CAN
// sequencer (its single and regular lists, one step a line: "delay,id,length,data", id and data
// in hex). OK takes the values over; a line that is no step keeps the dialog open with one
// message naming the list and changes nothing. Modal, main thread only.

#include "can-libraries/components/Obd.h"
#include "can-libraries/components/Sequencer.h"

#include "dialog-toolkit/ui/Dialog3d.h"

#include <string>
#include "can-libraries/components/CanComponentsUiExport.h"

class CANCOMPONENTSUI_EXPORT CObdTesterDlg : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 3200;
    // One check box per PID, in the order of Pids().
    static constexpr int kFirstPid = 3201;
    static std::vector<uint8_t> const& Pids();

    explicit CObdTesterDlg(Brenlo::ZorCanLib::OBD::OBDTester& tester);

    // What OK takes over.
    void accept();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    Brenlo::ZorCanLib::OBD::OBDTester& m_tester;
};

class CANCOMPONENTSUI_EXPORT CSequenceListsDlg : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 3100;
    enum : int {
        IdSingle = 3101,
        IdRegular = 3102
    };

    explicit CSequenceListsDlg(Brenlo::ZorCanLib::Sequencer::SequencerController& sequencer);

    // What OK takes over; false (nothing changed, one message) for a line that is no step.
    bool accept();
    // The text of a list as the fields show it.
    static std::wstring LinesOf(std::vector<Brenlo::ZorCanLib::Sequencer::SequenceStep> const& steps);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    Brenlo::ZorCanLib::Sequencer::SequencerController& m_sequencer;
};
