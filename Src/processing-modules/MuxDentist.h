#pragma once
// CMuxDentist removes the pattern that repeats with every tooth of one gear wheel from
// angle-resampled blocks: per quantity it subtracts from every sample the mean of its neighbours
// whole tooth periods away ("Neighbour") or the mean tooth waveform ("Average"). CMuxDentistDialog
// chooses the gear, the method and the length per quantity; the entry table is shared with the
// worker under a lock.

#include "processing-modules/ProcModuleBase.h"

#include "module-framework/SettingsHandover.h"

#include "Sibrant/ClavisSet.h"
#include "Sibrant/ResampInfo.h"
#include "Sibrant/Signalieee32.h"

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <vector>
#include "processing-modules/TessilExport.h"

class CMuxDentist;

namespace Dentist {

enum Method {
    none = 0,
    neighbour = 1,
    average = 2
};

struct TESSIL_EXPORT Entry {
    std::map<int, float> gear_orders;
    int method = none;
    unsigned length = 1;
    int gear = -1;
    CSignalieee32 output;
    unsigned teeth_per_block = 0;
    float revolutions_per_block = 0.0f;
    unsigned block_length = 0;
    float samples_per_tooth = 0.0f;
    std::vector<float> tooth;
    bool valid = true;
    bool needs_setup = true;
    unsigned result_id = 0;
    bool from_settings = false;  // read from a settings line: written back even without a signal
};

// What the dialog hands over for one entry; an empty member leaves the entry's value.
struct Choice {
    std::optional<int> method;
    std::optional<unsigned> length;
    std::optional<int> gear;
    friend bool operator==(Choice const&, Choice const&) = default;
};
using Choices = std::map<CMaskedClavis, Choice>;

// round(x): x + 0.5 truncated.
TESSIL_EXPORT unsigned Round(float x);
// The block x of n samples into y: method 1 with `length` neighbours on each side, method 2 the
// mean tooth of `teeth` tooth periods subtracted; `tooth` holds truncate(s) + 2 floats.
TESSIL_EXPORT void ProcessBlock(float const* x, float* y, unsigned n, float samplesPerTooth, unsigned teeth, int method,
                                unsigned length, std::vector<float>& tooth);

}  // namespace Dentist

class TESSIL_EXPORT CMuxDentistDialog {
public:
    struct Row {
        CMaskedClavis key;
        std::map<int, CString> gears;  // -1 "---", then the gear locations
        CString gearText;              // the text of the gear box
        int method = 0;                // the selection of the method box, -1 none
        CString length;
    };

    explicit CMuxDentistDialog(CMuxDentist* module) : m_module(module) {}
    ~CMuxDentistDialog();
    CMuxDentistDialog(CMuxDentistDialog const&) = delete;
    CMuxDentistDialog& operator=(CMuxDentistDialog const&) = delete;

    void SetDialogTitle(CString const& title) { m_title = title; }
    CString const& DialogTitle() const { return m_title; }
    void Show();
    bool IsShown() const { return m_shown; }
    std::vector<Row>& Rows() { return m_rows; }
    void OnApply();
    void OnOK();
    void OnCancel();

private:
    CMuxDentist* m_module;
    CString m_title;
    bool m_shown = false;
    std::vector<Row> m_rows;
};

class TESSIL_EXPORT CMuxDentist : public CProcModuleBase {
    DECLARE_DYNCREATE(CMuxDentist)
public:
    static constexpr int kKeyMask = 44;
    CMuxDentist();
    ~CMuxDentist() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    void Lookup(lookup::mode mode) override;

    CMuxDentistDialog& Dialog() { return m_dialog; }
    std::map<CMaskedClavis, Dentist::Entry> Entries() const;

protected:
    void OnTrainData(CTrain const& train) override;

private:
    friend class CMuxDentistDialog;

    bool Setup(Dentist::Entry& entry, CSignalieee32 const& signal);
    // Under the lock: the dialog's choices into the entries, which are all set up again then.
    void TakeChoices();

    mutable std::mutex m_lock;
    std::map<CMaskedClavis, Dentist::Entry> m_entries;
    std::atomic<bool> m_dataSeen{false};
    nodara::Handover<Dentist::Choices> m_handover;
    CMuxDentistDialog m_dialog;
    CResampInfo m_resampBuffer;
};
