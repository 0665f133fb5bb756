#pragma once
// CModulationsSpektrum collapses a modulation spectrogram (X axis 0 the modulation frequency,
// X axis 1 the carrier frequency) into a modulation spectrum: the sum of the carrier rows inside
// a carrier interval, or of those outside it. CModulationsSpektrumDlg holds the settings the
// user edits; the worker takes them over at its next train.

#include "processing-modules/ProcModuleBase.h"
#include "processing-modules/ProcModuleDialogState.h"

#include "module-framework/SettingsHandover.h"

#include "Sibrant/Clavis.h"
#include "Sibrant/Signalieee32.h"

#include <atomic>
#include <map>
#include <mutex>
#include <utility>
#include <vector>
#include "processing-modules/TessilExport.h"

class CModulationsSpektrum;

struct TESSIL_EXPORT ModulationsSpektrumSettings {
    float lower = 0.0f;
    float upper = -1.0f;  // not above lower: up to the top of the carrier axis
    bool exclude = false;
    CClavis result_key;

    // Of the key only instrument and parameter count.
    bool operator==(ModulationsSpektrumSettings const& other) const;
};

class TESSIL_EXPORT CModulationsSpektrumDlg : public CProcModuleDialogState {
public:
    explicit CModulationsSpektrumDlg(CModulationsSpektrum* module) : m_module(module) {}

    void TakeFromModule();
    void Show();
    // "Empfangene Signale": location, channel and application signal of every output key.
    std::vector<CString> ReceivedLines() const;
    void OnApply();
    void OnOK();
    void OnCancel();

    ModulationsSpektrumSettings values;

private:
    CModulationsSpektrum* m_module;
};

class TESSIL_EXPORT CModulationsSpektrum : public CProcModuleBase {
    DECLARE_DYNCREATE(CModulationsSpektrum)
public:
    static constexpr int kDefaultInstrument = 2700;

    CModulationsSpektrum();
    ~CModulationsSpektrum() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    // Joins the thread message server's clients, so the end of the worker thread reaches it.
    long OnSpecialCreate() override;
    void Lookup(lookup::mode mode) override;

    CModulationsSpektrumDlg& Dialog() { return m_dialog; }
    ModulationsSpektrumSettings Settings() const;
    std::vector<CClavis> OutputKeys() const;
    // The first and last carrier row summed for B rows spaced d (inside the interval).
    static std::pair<unsigned, unsigned> CarrierRows(unsigned b, float d, float lower, float upper);

protected:
    void ReadTables(int) override {}
    void OnTrainData(CTrain const& train) override;

private:
    friend class CModulationsSpektrumDlg;

    void ResetIds();

    mutable std::mutex m_settingsLock;
    ModulationsSpektrumSettings m_settings;
    nodara::Handover<ModulationsSpektrumSettings> m_handover;
    mutable std::mutex m_outputsLock;
    std::map<CClavis, CSignalieee32> m_outputs;
    CModulationsSpektrumDlg m_dialog;
};
