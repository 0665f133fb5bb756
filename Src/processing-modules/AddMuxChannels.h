#pragma once
// CAddMuxChannels passes the channels of multiplexed sample streams on and appends channels it
// constructs from them: copies, balanced sums, balanced differences or empty channels reserved
// for a destination signal, each as a new application signal with mixed signal properties.
// CAddMuxChannelsDialog edits a copy of the channel table and hands it over on apply; the
// balance of a live entry is changed through SetBalance.

#include "module-framework/RailwayStation.h"

#include "Dunmere/QtParamInstance.h"

#include "Sibrant/Description.h"
#include "Sibrant/Signal.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <vector>
#include "processing-modules/TessilExport.h"

class CAddMuxChannels;

struct TESSIL_EXPORT SConstruction {
    enum Kind {
        create = 0,
        copy = 1,
        add = 2,
        subtract = 3
    };

    int source2 = -1;
    int destination = -1;
    bool isInputChannel = false;
    int construction = copy;
    int sourceIndex = -1;
    int source2Index = -1;
    int outputIndex = -1;
    float balance = 0.0f;

    bool Weighted() const { return construction == add || construction == subtract; }
};

// Keyed by the first source's application signal.
using AddMuxChannelTable = std::multimap<int, SConstruction>;

// The parts of a destination id that count as signals in use: its low 16 bits unless -1 and its
// high 16 bits unless 0 or -1, each as a signed number.
TESSIL_EXPORT void AddMuxDestinationParts(int id, std::multiset<int>& parts);
// Whether the id is an analog channel of the description: the entries the dialog shows as rows.
TESSIL_EXPORT bool AddMuxAnalogChannel(CDescription const& description, int id);

class TESSIL_EXPORT CAddMuxChannelsDialog {
public:
    static constexpr unsigned kMaxRows = 32;

    explicit CAddMuxChannelsDialog(CAddMuxChannels* module) : m_module(module) {}
    ~CAddMuxChannelsDialog();
    CAddMuxChannelsDialog(CAddMuxChannelsDialog const&) = delete;
    CAddMuxChannelsDialog& operator=(CAddMuxChannelsDialog const&) = delete;

    void SetDialogTitle(CString const& title) { m_title = title; }
    CString const& DialogTitle() const { return m_title; }
    // Copies the module's table and filter state unless the dialog is open already.
    void Show();
    bool IsShown() const { return m_shown; }
    AddMuxChannelTable& Table() { return m_table; }
    // A new copy entry with the first source of the given entry; false beyond 32 rows.
    bool OnAdd(AddMuxChannelTable::iterator like);
    // Input-channel entries are kept.
    void OnDelete(AddMuxChannelTable::iterator entry);
    // False, with a message, when a destination is used twice or a weighted entry lacks its
    // second source. Accepted, the entries with the destination `liveBalanceOf` take the running
    // entry's balance before the table is handed over.
    bool OnApply(int liveBalanceOf = -1);
    void OnOK(int liveBalanceOf = -1);
    void OnCancel();

    bool filter_virtuality = true;
    CAddMuxChannels& Module() const { return *m_module; }

private:
    CAddMuxChannels* m_module;
    CString m_title;
    bool m_shown = false;
    AddMuxChannelTable m_table;
};

class TESSIL_EXPORT CAddMuxChannels : public CRailwayStation {
    DECLARE_DYNCREATE(CAddMuxChannels)
public:
    static constexpr unsigned kMaxChannels = 32;

    CAddMuxChannels();
    ~CAddMuxChannels() override;

    void Create(CString const& name, CModule* parent) override;
    void Lookup(lookup::mode mode) override;
    void OnPopupDialog() override;

    void ReadChannelTable();
    void WriteChannelTable(bool force);
    // The dialog's apply: replaces the table, writes it and sets the output up again.
    void SetChannelTable(AddMuxChannelTable const& table);
    AddMuxChannelTable ChannelTable() const;
    // The balance of the live entry with that destination (the balance control); its signal
    // properties are mixed again unless `remix` is false.
    bool SetBalance(int destination, float balance, bool remix = true);
    int FilterVirtuality() const { return m_filterVirtuality; }
    void SetFilterVirtuality(int on) { m_filterVirtuality = on; }
    CAddMuxChannelsDialog& Dialog() { return m_dialog; }
    bool PassThrough() const;
    // The layout of the input last adopted.
    CDescription LastDescription() const;

protected:
    virtual void OnTrain(CTrain const& train);

private:
    long OnInsertCandidate(unsigned long, void const*, wchar_t const*, void const*);
    void AdoptInputChannels(CTypedSignal<uint32_t> const& input);
    void SetupResult(CTypedSignal<uint32_t> const& input);
    void ComputeChannels(CTypedSignal<uint32_t> const& input);
    bool MixSignalProperties(SConstruction const& entry, int source);

    CAddMuxChannelsDialog m_dialog;
    int m_filterVirtuality = 1;
    CQtParamInstance m_params;
    mutable std::mutex m_lock;
    CTypedSignal<uint32_t> m_result;
    unsigned m_lastSignalId = 0;
    CDescription m_lastDescription;
    AddMuxChannelTable m_table;
    bool m_needsSetup = true;
    bool m_passThrough = false;
};
