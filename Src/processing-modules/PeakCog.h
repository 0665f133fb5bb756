#pragma once
// CPeakCog finds, block by block, the tooth of a gear wheel under the largest sample of an
// angle-resampled signal and sends these tooth positions as scalar results (instrument 1100)
// when a measurement ends. The wheel decoder asks it through "PeakCogToothMark" to turn a tooth
// into a marking position with the marking settings that CPeakCogDlg edits.

#include "processing-modules/ProcModuleBase.h"

#include "Sibrant/ClavisSet.h"
#include "Sibrant/ScalarResult.h"
#include "Sibrant/Signalieee32.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include "processing-modules/TessilExport.h"

class CPeakCog;

namespace PeakCog {

struct TESSIL_EXPORT Record {
    float teeth = 0.0f;
    CMeasuringResultScalar result;
    bool active = false;
};

struct TESSIL_EXPORT Entry {
    unsigned samples_per_revolution = 0;
    bool valid = true;
    bool needs_setup = true;
    unsigned result_id = 0;
    std::map<int, Record> records;
};

struct TESSIL_EXPORT MarkSettings {
    int forward[2] = {1, 0};
    int offset[2] = {0, 0};
    int active = 0;
};

// The tooth position of the block's peak: (index of the maximum mod s) × teeth / s.
TESSIL_EXPORT float ToothOfPeak(float const* x, unsigned n, unsigned samplesPerRevolution, float teeth);
// The marking position of tooth t of n teeth with one set of marking settings; `reversed` tells
// whether it counts backwards.
TESSIL_EXPORT int MarkPosition(int tooth, int count, bool forward, int offset, bool& reversed);

}  // namespace PeakCog

class TESSIL_EXPORT CPeakCogDlg {
public:
    explicit CPeakCogDlg(CPeakCog* module) : m_module(module) {}
    ~CPeakCogDlg();
    CPeakCogDlg(CPeakCogDlg const&) = delete;
    CPeakCogDlg& operator=(CPeakCogDlg const&) = delete;

    void SetDialogTitle(CString const& title) { m_title = title; }
    CString const& DialogTitle() const { return m_title; }
    // Shows the dialog filled from the module's settings, or brings it forward.
    void Show();
    bool IsShown() const { return m_shown; }
    // False, with a message, for an offset outside -100 to 100: nothing is written, the dialog
    // stays open.
    bool OnOK();
    void OnCancel() { m_shown = false; }

    PeakCog::MarkSettings values;

private:
    CPeakCog* m_module;
    CString m_title;
    bool m_shown = false;
};

class TESSIL_EXPORT CPeakCog : public CProcModuleBase {
    DECLARE_DYNCREATE(CPeakCog)
public:
    static constexpr int kInstrument = 1100;
    static constexpr int kKeyMask = 44;
    CPeakCog();
    ~CPeakCog() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    long OnSpecialFileSave() override;
    long OnSpecialShutdown() override;

    CPeakCogDlg& Dialog() { return m_dialog; }
    PeakCog::MarkSettings Settings() const;
    void SetSettings(PeakCog::MarkSettings const& settings);
    // Reads (1) or writes (2) the marking settings.
    void LookupMarks(int mode);
    bool Ready() const { return m_ready.load(); }

protected:
    void OnTrainData(CTrain const& train) override;
    void ReadTables(int mode) override;

private:
    long OnInsertCandidate(unsigned long, void const*, wchar_t const*, void const*);
    long OnToothMark(unsigned long, void const* data, wchar_t const* text, void const*);
    void SetUp(PeakCog::Entry& entry, CSignalieee32 const& signal);
    void SendResults();

    CPeakCogDlg m_dialog;
    CQtParamInstance m_params;
    mutable std::mutex m_lock;
    PeakCog::MarkSettings m_settings;
    std::map<CMaskedClavis, PeakCog::Entry> m_entries;
    std::atomic<bool> m_ready{false};
};
