#pragma once
// CRectifyMuxChannels rectifies the channels of multiplexed sample streams, chosen by their
// application signals: the absolute value, or an exponentially decaying peak hold of it, then
// optionally without its DC part; other channels pass unchanged and the layout stays the input's.
// CRectifyMuxChannelsDialog edits a copy of the settings table and hands it over on apply.

#include "module-framework/RailwayStation.h"

#include "Dunmere/QtParamInstance.h"

#include "Sibrant/Description.h"
#include "Sibrant/Signal.h"

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>
#include "processing-modules/TessilExport.h"

class CRectifyMuxChannels;

struct TESSIL_EXPORT SRectification {
    bool rectify = false;
    bool removeDc = false;
    bool peakHold = false;
    float clipPeak = 0.0f;
    float clipCenter = 0.0f;
    bool Neutral() const { return !rectify && clipPeak == 0.0f && clipCenter == 0.0f; }
    bool operator==(SRectification const&) const = default;
};

class TESSIL_EXPORT CRectifyMuxChannelsDialog {
public:
    static constexpr unsigned kMaxRows = 32;

    struct Row {
        int id = -1;
        CString name;
        // Check box states: 0 clear, 1 checked, 2 the third state (not applicable).
        int rectify = 0;
        int removeDc = 2;
        int peakHold = 2;
        float clipPeak = 0.0f;
        float clipCenter = 0.0f;
    };

    explicit CRectifyMuxChannelsDialog(CRectifyMuxChannels* module) : m_module(module) {}
    ~CRectifyMuxChannelsDialog();
    CRectifyMuxChannelsDialog(CRectifyMuxChannelsDialog const&) = delete;
    CRectifyMuxChannelsDialog& operator=(CRectifyMuxChannelsDialog const&) = delete;

    void SetDialogTitle(CString const& title) { m_title = title; }
    CString const& DialogTitle() const { return m_title; }
    // Brings an open dialog to the front; else copies the module's table and fills the rows.
    void Show();
    bool IsShown() const { return m_shown; }
    std::vector<Row> const& Rows() const { return m_rows; }
    std::map<int, SRectification> const& Table() const { return m_table; }
    void OnCheck(unsigned row, unsigned column);
    void OnApply();
    void OnOK();
    void OnCancel() { m_shown = false; }

private:
    void FillRows();

    CRectifyMuxChannels* m_module;
    CString m_title;
    bool m_shown = false;
    std::map<int, SRectification> m_table;
    std::vector<Row> m_rows;
};

class TESSIL_EXPORT CRectifyMuxChannels : public CRailwayStation {
    DECLARE_DYNCREATE(CRectifyMuxChannels)
public:
    static constexpr unsigned kMaxChannels = 32;

    CRectifyMuxChannels();
    ~CRectifyMuxChannels() override;

    void Create(CString const& name, CModule* parent) override;
    void Lookup(lookup::mode mode) override;
    void OnPopupDialog() override;

    // The dialog's apply: the table replaces the module's and is written.
    void SetTable(std::map<int, SRectification> const& table);
    void SaveTable();
    std::map<int, SRectification> Table() const;
    CDescription LastDescription() const;
    CRectifyMuxChannelsDialog& Dialog() { return m_dialog; }
    bool PassThrough() const;

protected:
    virtual void OnTrain(CTrain const& train);

private:
    long OnInsertCandidate(unsigned long, void const*, wchar_t const*, void const*);
    void AdoptInputChannels(CTypedSignal<uint32_t> const& input);
    void PrepareOutput(CTypedSignal<uint32_t> const& input);
    void RectifyChannels(CTypedSignal<uint32_t> const& input);

    CRectifyMuxChannelsDialog m_dialog;
    CQtParamInstance m_params;
    // The table and the run-time state, shared by the train path and the main thread.
    mutable std::mutex m_lock;
    CTypedSignal<uint32_t> m_result;
    unsigned m_lastSignalId = 0;
    CDescription m_lastDescription;
    std::map<int, SRectification> m_table;
    std::array<float, kMaxChannels> m_dcState{};
    std::array<float, kMaxChannels> m_peakState{};
    float m_decay = 0.95f;
    unsigned m_channels = 0;
    unsigned m_length = 0;
    float m_sampleInterval = 0.0f;
    bool m_needsSetup = true;
    bool m_passThrough = false;
};
