#pragma once
// CMuxFftModul turns the time or angle signals of its input into amplitude or power spectra, one
// FFT per measured quantity (the key with its test step left out), and sends each spectrum on in
// place of its signal. CMuxFftDialog holds the settings the user edits: window, calibration,
// resolution factor, power option and the instrument part of the output key; the module takes
// them over at its next train, or before it writes its settings.

#include "processing-modules/ProcModuleBase.h"

#include "module-framework/SettingsHandover.h"

#include "filters/IpFft.h"

#include "Sibrant/Clavis.h"
#include "Sibrant/ResampInfo.h"
#include "Sibrant/Signalieee32.h"

#include <atomic>
#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <vector>
#include "processing-modules/TessilExport.h"

class CMuxFftModul;

class TESSIL_EXPORT CMuxFftDialog {
public:
    explicit CMuxFftDialog(CMuxFftModul* module) : m_module(module) {}
    virtual ~CMuxFftDialog();

    void SetDialogTitle(CString const& title) { m_title = title; }
    CString const& DialogTitle() const { return m_title; }
    // The module's values into the members.
    void TakeFromModule();
    // One line per key received so far.
    std::vector<CString> ReceivedKeyLines() const;
    void Show();
    bool IsShown() const { return m_shown; }
    void OnApply();
    void OnOK();
    void OnCancel();

    // The controls' values, as a window edits them.
    int window_index = 0;
    int norm_index = 0;
    int resolution_index = 0;
    bool power_check = false;
    CClavis key;

private:
    friend class CMuxFftModul;

    CMuxFftModul* m_module;
    CString m_title;
    bool m_shown = false;
};

class TESSIL_EXPORT CMuxFftModul : public CProcModuleBase {
    DECLARE_DYNCREATE(CMuxFftModul)
public:
    // The settings keys are built in a buffer of 80 characters.
    static constexpr int kMaxNameLength = 69;

    CMuxFftModul();
    ~CMuxFftModul() override;

    void Create(CString const& name, CModule* parent) override;
    void Lookup(lookup::mode mode) override;
    long OnSpecialCreate() override;
    void OnPopupDialog() override;
    void OnThreadShutdown() override;

    CMuxFftDialog& Dialog() { return m_dialog; }
    CIpFft const& FftTemplate() const { return m_template; }
    CClavis const& ResultKey() const { return m_resultKey; }
    bool PowerSpectrum() const { return m_power; }
    bool TransposeBlocks() const { return m_transpose; }
    // The keys received so far (a snapshot; any thread).
    std::vector<CClavis> ReceivedKeys() const;

protected:
    void OnTrainData(CTrain const& train) override;

private:
    friend class CMuxFftDialog;

    // What the dialog hands over: its control values.
    struct Choice {
        CClavis key;
        bool power = false;
        int window = 0;
        int norm = 0;
        int resolution = 0;
        // Of the key only instrument and parameter count.
        bool operator==(Choice const& other) const;
    };
    // The control values of the settings in force.
    Choice AppliedChoice() const;
    void TakeChoice(Choice const& choice);
    void SetUpOutput(CSignalieee32 const& input, CSignalieee32& output, CIpFft const& fft, CTrain const& train);
    void ComputeSpectra(CSignalieee32 const& input, CSignalieee32& output, CIpFft& fft);
    bool KeysFit() const;

    nodara::Handover<Choice> m_handover;
    // The settings: taken over on the worker before a train, or on the main thread before they
    // are written, and read by the dialog.
    mutable std::mutex m_settingsLock;
    CClavis m_resultKey;
    CIpFft m_template;
    bool m_power = false;
    bool m_transpose = true;
    std::vector<float> m_scratch;
    std::map<CClavis, unsigned> m_lastResultIds;
    // The input shape each key's layout was made for (samples, first-axis count, axes): a block
    // of the same result id in another shape needs a layout of its own.
    std::map<CClavis, std::array<unsigned, 3>> m_layoutShapes;
    std::map<CClavis, std::unique_ptr<CIpFft>> m_ffts;
    std::map<CClavis, CSignalieee32> m_outputs;
    CResampInfo m_resampBuffer;
    CMuxFftDialog m_dialog;
    // The keys for the dialog, written by the worker, read on the main thread.
    mutable std::mutex m_keysLock;
    std::vector<CClavis> m_keys;
    bool m_longNameReported = false;
};
