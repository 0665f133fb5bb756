#pragma once
// CBlockZerteilerModul cuts every block of samples into overlapping segments of length L that
// start every A samples and sends them as one two-dimensional signal (along a segment, segment by
// segment). Segments that reach back before the block's start are completed with the end of the
// previous block of the same quantity, so the segment grid runs on across blocks.
// CBlockZerteilerDialog holds the settings the user edits and refuses combinations that the
// received blocks cannot carry.

#include "processing-modules/ProcModuleBase.h"

#include "module-framework/SettingsHandover.h"

#include "Sibrant/Clavis.h"
#include "Sibrant/ResampInfo.h"
#include "Sibrant/Signalieee32.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <vector>
#include "processing-modules/TessilExport.h"

class CBlockZerteilerModul;

struct TESSIL_EXPORT BlockZerteilerSettings {
    int length = 128;      // L
    int advance = 32;      // A
    int block_length = 0;  // N as last received
    int revolutions = 1;   // per block, as last received
    bool speed_sync = false;
    float spacing = 1.0f;  // of one sample, as last received
    bool absolute_x = false;
    int ignore = 1;
};

class TESSIL_EXPORT CBlockZerteilerDialog {
public:
    static constexpr unsigned kLengths[] = {64, 128, 256, 512, 1024, 2048};
    static constexpr unsigned kAdvances[] = {8, 16, 32, 48, 64, 96, 128, 192, 256, 384, 512, 768, 1024};

    explicit CBlockZerteilerDialog(CBlockZerteilerModul* module) : m_module(module) {}
    ~CBlockZerteilerDialog();
    CBlockZerteilerDialog(CBlockZerteilerDialog const&) = delete;
    CBlockZerteilerDialog& operator=(CBlockZerteilerDialog const&) = delete;

    void SetDialogTitle(CString const& title) { m_title = title; }
    CString const& DialogTitle() const { return m_title; }
    // The module's values into the dialog's copies.
    void TakeFromModule();
    void Show();
    bool IsShown() const { return m_shown; }

    // The entry of a combo box for that many samples, e.g. "128 ( 3ms)".
    CString ComboEntry(unsigned samples) const;
    // The selected entries: the index of L (resp. A) in its list, -1 when none matches.
    int LengthSelection() const;
    int AdvanceSelection() const;
    CString BlockLengthText() const;
    CString SegmentsText() const;
    CString ResolutionText() const;
    std::vector<CString> SourceLines() const;

    // False, with a message box, for settings the blocks cannot carry.
    bool Validate();
    bool OnApply() { return Validate(); }
    void OnOK();
    void OnCancel();

    BlockZerteilerSettings values;
    float x_factor = 1.0f;

private:
    CBlockZerteilerModul* m_module;
    CString m_title;
    bool m_shown = false;
};

class TESSIL_EXPORT CBlockZerteilerModul : public CProcModuleBase {
    DECLARE_DYNCREATE(CBlockZerteilerModul)
public:
    // Segment buffers of this size or more are refused.
    static constexpr long long kMaxBufferBytes = 1048576;

    CBlockZerteilerModul();
    ~CBlockZerteilerModul() override;

    void Create(CString const& name, CModule* parent) override;
    void Lookup(lookup::mode mode) override;
    long OnSpecialCreate() override;
    void OnPopupDialog() override;
    void OnThreadShutdown() override;

    CBlockZerteilerDialog& Dialog() { return m_dialog; }
    BlockZerteilerSettings Settings() const;
    float XFactor() const;

protected:
    void OnTrainData(CTrain const& train) override;

private:
    friend class CBlockZerteilerDialog;

    struct Source {
        unsigned result_id = 0;
        unsigned count = 0;
        int block_length = 0;
        bool speed_sync = false;
        float x_factor = 1.0f;
        int revolutions = 1;
        CSignalieee32 previous;
        std::unique_ptr<CSignalieee32> output;
    };

    // What the dialog hands over; the other settings the worker learns from the blocks.
    struct Choice {
        int length = 0;
        int advance = 0;
        bool absolute_x = false;
        int ignore = 0;
        friend bool operator==(Choice const&, Choice const&) = default;
    };
    static Choice ChoiceOf(BlockZerteilerSettings const& settings);
    // Takes the dialog's choice into the settings when it changed; true then.
    bool TakeChoice();
    void Restart();
    bool BuildOutput(Source& source, CSignalieee32 const& block, int length, int advance, bool absolute);
    static void Fill(CSignalieee32& output, CSignalieee32 const& previous, CSignalieee32 const& block, int length,
                     int advance);

    mutable std::mutex m_settingsLock;
    BlockZerteilerSettings m_settings;
    nodara::Handover<Choice> m_handover{ChoiceOf(BlockZerteilerSettings{})};
    bool m_relearn = true;
    float m_xFactor = 1.0f;
    mutable std::mutex m_sourcesLock;
    std::map<CClavis, Source> m_sources;
    CResampInfo m_resampBuffer;
    CBlockZerteilerDialog m_dialog;
    CString m_refusedLine;  // the settings line last refused, reported once
};
