#pragma once
// CProcModuleBase, the base of every processing module: the standard wires "Input" and "Output",
// the test-run edges that travel in-band with the trains (object inserted, test step changed,
// measurement started or stopped) as flags for the train being handled, tables re-read at a
// test-step change, the link to a thread message server, the generic parameter dialog for modules
// without their own, the insert hook and the two statistics entries of the context menu.

#include "processing-modules/ProcModuleBaseDialog.h"

#include "module-framework/RailwayStation.h"

#include "Dunmere/QtParamInstance.h"

#include "Bellcove/SeaBase.h"

#include "Runcible/SCSClient.h"
#include "Runcible/ThreadMessageServer.h"
#include "Runcible/ThreadSynch.h"
#include "Runcible/Train.h"

#include <memory>
#include "processing-modules/TessilExport.h"

class CtInputWire;
class CtOutputWire;

class TESSIL_EXPORT CProcModuleBase : public CRailwayStation, public CThreadMessageClient {
    DECLARE_DYNAMIC(CProcModuleBase)
public:
    static wchar_t const standard_input_wire_name[];
    static wchar_t const standard_output_wire_name[];

    // Read as bits; 1 and 2 have no effect.
    enum kabelage {
        input_required = 4,
        output_required = 8
    };

    explicit CProcModuleBase(int wiring);
    ~CProcModuleBase() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    int BuildContextMenu(CMenu* menu) override;
    void ProcessContextMenu(int item) override;
    long OnSpecialCreate() override;
    void LookupParams(int mode) override;

    void SendOutputData(CTrain const& train);
    void SendOutputDataF(CTrain& train);
    CThreadMessageServer* ThreadMessageServer() const { return m_threadServer ? m_threadServer : m_ownServer; }
    bool HasThreadMessageServer() const { return m_threadServer != nullptr; }
    void AttachThreadMessageServer(CThreadMessageServer* server) { m_threadServer = server; }

    bool CandidateInserted() const { return candidate_state == 1; }
    bool CandidateInserting() const { return candidate_changed && candidate_state == 1; }
    bool CandidateEndOfTest() const { return candidate_changed && candidate_state == 5; }
    int CurrentMode() const { return mode; }
    int CurrentModeId() const { return mode; }
    int CurrentVMode() const { return vmode; }

    // The generic dialog; null when the module brings its own.
    CProcModuleBaseDialog* BaseDialog() const { return dialog.get(); }

protected:
    virtual void OnNeueBasisDialogDaten() {}
    virtual bool DialogDataChanged();
    virtual void ReadTables(int) {}
    virtual long OnInsertCandidate(wchar_t const*) { return 0; }
    virtual void OnTrainData(CTrain const&) {}
    virtual void OnTrainDataFilter(CTrain const&) {}

    bool DetectStateChanges(CTrain const& train);
    void OnTrainDataProtected(CTrain const& train);
    void OnTrainDataFilterProtected(CTrain const& train);

    CSeaBase sea;
    unsigned long creator_thread_id;
    CtInputWire* input_wire = nullptr;
    CtOutputWire* output_wire = nullptr;
    int wiring;
    std::unique_ptr<CProcModuleBaseDialog> dialog;
    bool own_dialog = false;
    CQtParamInstance param_instance;
    CThreadSynch::Key key_buffer;
    CSCSClient scs_client;
    bool tso_seen = false;
    bool candidate_changed = false;
    int candidate_state = 0;
    bool mode_changed = false;
    int mode = -1;
    int vmode = -1;
    int mode_flags = 0;
    bool measure_changed = false;
    bool measure_started = false;
    bool measuring = false;
    bool measure_stopped = false;

private:
    long OnPrivateInsertCandidate(unsigned long, void const*, wchar_t const* text, void const*);
    void OnNeueBasisDialogDatenPrivate() { OnNeueBasisDialogDaten(); }
    static CThreadMessageServer* LiefertThreadMessageServer(CModule* module);
    void FindThreadMessageServer();
};
