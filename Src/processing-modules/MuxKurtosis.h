#pragma once
// CMuxKurtosis replaces each angle-synchronous block on its way by the running excess kurtosis
// of the signal over a window of a number of periods of a gear order (or of a fixed segmentation
// of the block), the block taken as circular. Peaks mark impulsive events such as tooth damage.
// One channel record per channel (channel, location and application signal of the key); the
// records' window and order are settings, edited in CMuxKurtosisDialog.

#include "processing-modules/ProcModuleBase.h"
#include "processing-modules/ProcModuleDialogState.h"

#include "module-framework/SettingsHandover.h"

#include "Sibrant/ClavisSet.h"
#include "Sibrant/ResampInfo.h"
#include "Sibrant/Signalieee32.h"

#include <atomic>
#include <map>
#include <mutex>
#include <vector>
#include "processing-modules/TessilExport.h"

class CMuxKurtosis;

struct TESSIL_EXPORT KurtosisChannel {
    std::map<int, float> order_values;  // per order source: |base order · ratio to the rotor|
    unsigned window_periods = 1;
    int order = -1;  // fixed channel: -s is s periods per block; -1 not configured
    bool fixed_channel = false;
    CSignalieee32 output;
    unsigned periods_per_block = 0;
    float revs_per_block = 0.0f;
    unsigned block_length = 0;
    float samples_per_period = 0.0f;
    std::vector<float> scratch;
    bool active = true;
    bool needs_setup = true;
    unsigned last_result_id = 0;
};

// The per-channel settings as the dialog edits them.
class TESSIL_EXPORT CMuxKurtosisDialog : public CProcModuleDialogState {
public:
    struct Row {
        CMaskedClavis key;
        CString channel;                 // "location/channel sensor"
        std::map<int, CString> options;  // value → text, in value order
        int order = -1;
        unsigned window_periods = 1;
        bool fixed_channel = false;
    };

    explicit CMuxKurtosisDialog(CMuxKurtosis* module) : m_module(module) {}

    // Builds the rows from the module's records (nothing when already shown).
    void Show();
    void OnApply();
    void OnOK();
    void OnCancel();

    std::vector<Row> rows;

private:
    CMuxKurtosis* m_module;
};

class TESSIL_EXPORT CMuxKurtosis : public CProcModuleBase {
    DECLARE_DYNCREATE(CMuxKurtosis)
public:
    static CMaskedClavis::Mask const record_mask;

    CMuxKurtosis();
    ~CMuxKurtosis() override;

    void Create(CString const& name, CModule* parent) override;
    void Lookup(lookup::mode mode) override;
    void OnPopupDialog() override;

    CMuxKurtosisDialog& Dialog() { return m_dialog; }
    // A copy of the records, with the dialog's last choices in them (any thread).
    std::map<CMaskedClavis, KurtosisChannel> Records();

    // The running excess kurtosis of the circular block x of n samples over windows of 2b
    // samples (2b < n), in single precision with running sums; scratch holds n floats.
    static void Kurtosis(float const* x, unsigned n, unsigned b, float* scratch, float* out);

protected:
    void OnTrainData(CTrain const& train) override;

private:
    friend class CMuxKurtosisDialog;

    // What the dialog hands over for one record.
    struct Choice {
        unsigned window_periods = 1;
        int order = -1;
        friend bool operator==(Choice const&, Choice const&) = default;
    };
    using Choices = std::map<CMaskedClavis, Choice>;

    bool Setup(KurtosisChannel& record, CSignalieee32 const& signal);
    // Under the lock: the dialog's choices into the records, which are all set up again then.
    void TakeChoices();
    void ReadSettings(CResourceSea& sea);
    void WriteSettings(CResourceSea& sea) const;

    // Guards the records: the worker adds and sets up, the dialog and the settings read them.
    mutable std::mutex m_recordsLock;
    std::map<CMaskedClavis, KurtosisChannel> m_records;
    bool m_dataSeen = false;
    nodara::Handover<Choices> m_handover;
    CMuxKurtosisDialog m_dialog;
    CResampInfo m_resampBuffer;
};
