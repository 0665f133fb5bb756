#pragma once
// CShiftingNoise finds noise events over a whole test step: per configured result the rectified
// signal through a fast first-order low-pass, minus a slower low-pass of that, so only rises of
// the envelope remain. It keeps the largest rise of the step with its set point, reports new
// maxima at most once per second of signal time and all results at the end of an evaluated
// step, and sends the filtered signal on "Control" when that output is connected.
//
// Threads: everything on the worker thread except the dialog, which hands its cut-offs and the
// reset over under the module's lock.

#include "processing-modules/ProcModuleBase.h"

#include "Sibrant/ScalarResult.h"
#include "Sibrant/Signalieee32.h"

#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include "evaluation-modules/OstrelExport.h"

class CShiftingNoise;

// What the dialog holds; its window shows and edits the two cut-offs.
class OSTREL_EXPORT CShiftingNoiseDlg {
public:
    CShiftingNoiseDlg() = default;
    ~CShiftingNoiseDlg();
    CShiftingNoiseDlg(CShiftingNoiseDlg const&) = delete;
    CShiftingNoiseDlg& operator=(CShiftingNoiseDlg const&) = delete;

    void SetModule(CShiftingNoise* module) { m_module = module; }
    void SetTitle(CString const& title) { m_title = title; }
    CString const& Title() const { return m_title; }
    // Brought to the front when open; otherwise takes the module's cut-offs and opens.
    void Show();
    // Controls to members, to the module (its entries start over at the next block), closed.
    void Ok(unsigned lowpass, unsigned highpass);
    void Cancel() { m_open = false; }
    bool Open() const { return m_open; }
    unsigned Lowpass() const { return m_lowpass; }
    unsigned Highpass() const { return m_highpass; }

private:
    CShiftingNoise* m_module = nullptr;
    CString m_title;
    unsigned m_lowpass = 0;
    unsigned m_highpass = 0;
    bool m_open = false;
};

class OSTREL_EXPORT CShiftingNoise : public CProcModuleBase {
    DECLARE_DYNCREATE(CShiftingNoise)
public:
    CShiftingNoise();

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    void Lookup(lookup::mode mode) override;

    // Low-pass and high-pass cut-offs, rates per second.
    std::pair<unsigned, unsigned> CutOffs() const;
    // As the dialog's OK: new cut-offs, and every entry starts from 0 at the next block.
    void SetCutOffs(unsigned lowpass, unsigned highpass);
    CShiftingNoiseDlg& Dialog() { return m_dialog; }
    // Worker thread (or while no train runs).
    size_t Entries() const { return m_entries.size(); }

protected:
    void ReadTables(int mode) override;
    void OnTrainData(CTrain const& train) override;

private:
    struct Entry {
        float y1 = 0.0f;
        float y2 = 0.0f;
        CMeasuringResultScalar result;
        CSignalieee32 filtered;
        unsigned lastId = 0;
        bool newMaximum = false;
        bool badReported = false;
    };
    using Key = std::tuple<int, int, int>;  // channel, location, application signal

    void Process(CSignalieee32 const& signal);
    void Report();
    void ResetEntries();

    CShiftingNoiseDlg m_dialog;
    mutable std::mutex m_lock;
    bool m_resetPending = true;
    unsigned m_lowpass = 0;
    unsigned m_highpass = 0;
    int m_timeIndex = -1;
    float m_lastReport = 0.0f;
    int m_modeFlags = 0;
    std::map<Key, Entry> m_entries;
    std::unique_ptr<CSignalieee32> m_scratch;
    CTrain m_control;
};
