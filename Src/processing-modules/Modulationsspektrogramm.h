#pragma once
// CModulationsspektrogramm turns a sequence of spectra (X axis 0 time or angle, X axis 1 the
// carrier frequency) into a modulation spectrogram: every carrier row is cut into segments along
// X axis 0, which may overlap and continue across blocks, and each segment is transformed by a
// real FFT, so that X axis 0 becomes the modulation frequency (or order). Each segment leaves as
// a train of its own. CModulationsspktgDialog holds the settings the user edits; the worker
// takes them over at its next train.

#include "processing-modules/ProcModuleBase.h"
#include "processing-modules/ProcModuleDialogState.h"

#include "module-framework/SettingsHandover.h"

#include "filters/IpFft.h"

#include "Sibrant/Clavis.h"
#include "Sibrant/ResampInfo.h"
#include "Sibrant/Signalieee32.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>
#include "processing-modules/TessilExport.h"

class CModulationsspektrogramm;

struct TESSIL_EXPORT ModulationSettings {
    unsigned fft_length = 0;  // 0: the whole block
    unsigned advance = 0;     // 0: one segment per block
    CIpWindow::WindowType window = CIpFft().GetWindowType();
    bool zero_dc = true;
    bool modulation_index = false;
    float index_offset = 0.002f;
    CClavis result_key;

    friend bool operator==(ModulationSettings const&, ModulationSettings const&) = default;
};

class TESSIL_EXPORT CModulationsspktgDialog : public CProcModuleDialogState {
public:
    explicit CModulationsspktgDialog(CModulationsspektrogramm* module) : m_module(module) {}

    void TakeFromModule();
    void Show();
    // The text of the first failed check of FFT length and advance against a block of T values;
    // empty when they are valid.
    static CString Check(unsigned fftLength, unsigned advance, unsigned blockLength);
    // The description of the last input captured after a reset, if any.
    std::optional<CDescription> Captured() const;
    // "Received signals": per key its block counter, location, channel and application signal.
    std::vector<CString> ReceivedLines() const;
    // False, with the error text, when a check fails; nothing changes then.
    bool OnApply();
    bool OnOK();
    void OnCancel();

    ModulationSettings values;
    CString error;

private:
    CModulationsspektrogramm* m_module;
};

class TESSIL_EXPORT CModulationsspektrogramm : public CProcModuleBase {
    DECLARE_DYNCREATE(CModulationsspektrogramm)
public:
    static constexpr int kDefaultInstrument = 3700;

    CModulationsspektrogramm();
    ~CModulationsspektrogramm() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    // Joins the thread message server's clients, so the end of the worker thread reaches it.
    long OnSpecialCreate() override;
    void Lookup(lookup::mode mode) override;
    void OnThreadShutdown() override;

    CModulationsspktgDialog& Dialog() { return m_dialog; }
    ModulationSettings Settings() const;
    // The description of the last input captured after a reset (blocks T from it), if any.
    std::optional<CDescription> CapturedDescription() const;
    // Per key: its block counter (any thread).
    std::map<CClavis, unsigned> Counters() const;

    // Rows expressed as modulation index: v becomes 100 v / (v + d + o), d the row's first value.
    static void ModulationIndex(float* row, unsigned m, float offset);

protected:
    void ReadTables(int) override {}
    void OnTrainData(CTrain const& train) override;

private:
    friend class CModulationsspktgDialog;
    struct KeyState {
        unsigned id = 0;
        unsigned counter = 0;
        std::unique_ptr<CIpFft> fft;
        CSignalieee32 previous;
        CSignalieee32 output;
        unsigned segment = 0;  // Ls of the output's set-up
    };

    // Takes the dialog's settings when they changed; true when the segmenting, the window or the
    // result key changed, which starts the rows again.
    bool TakeSettings();
    void Reset();
    void SetUpOutput(KeyState& state, CSignalieee32 const& input);
    // Transforms one segment of every row (the last `tail` values of the previous block's row,
    // then `head` values of the input's row from `start`), finishes the rows and sends the output.
    void SendSegment(KeyState& state, CSignalieee32 const& input, CTrain& copy, unsigned tail, unsigned start,
                     unsigned head);

    mutable std::mutex m_settingsLock;
    ModulationSettings m_settings;
    // The worker's state; the dialog reads the counters and the captured input.
    mutable std::mutex m_stateLock;
    nodara::Handover<ModulationSettings> m_handover;
    CIpFft m_fft;
    std::map<CClavis, KeyState> m_keys;
    std::vector<float> m_scratch;
    std::optional<CDescription> m_captured;
    std::optional<CResampInfo> m_capturedResampling;
    bool m_capture = true;
    CResampInfo m_resampBuffer;
    CModulationsspktgDialog m_dialog;
};
