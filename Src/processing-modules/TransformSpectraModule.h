#pragma once
// CTransformSpectraModule converts spectra on their way through a worker thread: order spectra
// into fixed-frequency spectra, fixed-frequency spectra into order spectra or onto another
// frequency grid, and either kind into fractional-octave or Bark bands. The converted spectrum
// replaces the input spectrum in the train; every other wagon travels on. CTransformSpectraDialog
// holds the settings the user edits; the worker takes them over at its next train.

#include "processing-modules/ProcModuleBase.h"

#include "module-framework/SettingsHandover.h"

#include "Sibrant/Clavis.h"
#include "Sibrant/ResampInfo.h"
#include "Sibrant/Signalieee32.h"

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>
#include "processing-modules/TessilExport.h"

class CTransformSpectraModule;

// The settings of the module (and of its dialog).
struct TESSIL_EXPORT TransformSpectraSettings {
    bool active = false;
    int target_kind = 0;  // 0 orders, 1 fixed frequency, 2 bands
    unsigned highest_order = 256;
    float order_resolution = 0.25f;
    unsigned highest_frequency = 16000;
    unsigned frequency_resolution = 50;
    int band_kind = 0;  // 0 third octaves, 1 octaves, 2 twelfth octaves, 3 Bark
    int reference_speed = -1;
    CClavis result_key;

    // Equal when they convert alike: of the key only instrument, parameter and channel count, of
    // the resolutions only those of the chosen target kind.
    bool operator==(TransformSpectraSettings const& other) const;
};

class TESSIL_EXPORT CTransformSpectraDialog {
public:
    explicit CTransformSpectraDialog(CTransformSpectraModule* module) : m_module(module) {}
    virtual ~CTransformSpectraDialog();

    void SetDialogTitle(CString const& title) { m_title = title; }
    CString const& DialogTitle() const { return m_title; }
    void TakeFromModule();
    void Show();
    bool IsShown() const { return m_shown; }
    // The lines of "Received curves (since restart):".
    std::vector<CString> ReceivedLines() const;
    // The items of the band combo, item data 0 to 3.
    static std::vector<CString> BandItems();
    void OnApply();
    void OnOK();
    void OnCancel();

    TransformSpectraSettings values;

private:
    CTransformSpectraModule* m_module;
    CString m_title;
    bool m_shown = false;
};

class TESSIL_EXPORT CTransformSpectraModule : public CProcModuleBase {
    DECLARE_DYNCREATE(CTransformSpectraModule)
public:
    // Received maxima and counters, as the dialog shows them.
    struct Received {
        float order_span = 0.0f;
        float order_spacing = 0.0f;
        float frequency_span = 0.0f;
        float frequency_spacing = 0.0f;
        float speed = 0.0f;
        // Per key: spectra converted since the last rebuild, and 1 for fixed-frequency input.
        std::map<CClavis, std::pair<int, int>> counters;
    };

    // The most lines one conversion sums into (16 MiB of floats): a speed or span that would need
    // more withholds the spectrum with a warning.
    static constexpr size_t kMaxResultLines = size_t{1} << 22;

    CTransformSpectraModule();
    ~CTransformSpectraModule() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    void Lookup(lookup::mode mode) override;

    TransformSpectraSettings const& Settings() const { return m_settings; }
    CTransformSpectraDialog& Dialog() { return m_dialog; }
    Received ReceivedSnapshot() const;

protected:
    void ReadTables(int) override {}
    void OnTrainData(CTrain const& train) override;

private:
    friend class CTransformSpectraDialog;

    // Takes the dialog's settings when they changed; the result ids start again then.
    void TakeSettings();
    long OnInsertCandidateCommand(unsigned long, void const*, wchar_t const*, void const*);
    // False when the settings ask for more lines than the line limit: the output is left empty
    // then (and the settings are refused once).
    bool RebuildOutput(CSignalieee32 const& input, CSignalieee32& output, bool orderInput);
    // 1 converted, 0 pass the train unchanged, -1 withhold the spectrum.
    int Convert(CSignalieee32 const& input, CSignalieee32& output, bool orderInput, int speedId);
    // One spectrum of n_in lines into the result buffer of `resultSize` values; the phase and carry
    // of the sum run on from one spectrum to the next.
    void ConvertOne(float const* in, unsigned inLines, float lineHz, float factor, size_t resultSize, bool log,
                    bool bands, float& phase, float& carry);
    float* Scratch(std::vector<float>& buffer, size_t count);

    TransformSpectraSettings m_settings;
    nodara::Handover<TransformSpectraSettings> m_handover;
    // The settings: taken over on the worker before a train, or on the main thread before they
    // are written, and read by the dialog.
    mutable std::mutex m_settingsLock;
    std::map<CClavis, unsigned> m_lastResultIds;
    std::map<CClavis, CSignalieee32> m_outputs;
    // The keys whose output the settings could not size: their spectra are withheld.
    std::set<CClavis> m_unsized;
    // Written on the worker, read by the dialog.
    mutable std::mutex m_receivedLock;
    Received m_received;
    std::vector<float> m_gather;
    std::vector<float> m_result;
    // Set by a refusal at the line limit, so that a run of such trains warns once.
    bool m_lineLimitReported = false;
    // Set by a refusal of the settings' generated axis; taken settings clear it.
    bool m_axisLimitReported = false;
    CResampInfo m_resampBuffer;
    CTransformSpectraDialog m_dialog;
};
