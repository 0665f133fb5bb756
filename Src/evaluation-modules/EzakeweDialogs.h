#pragma once
// The state of the single-value module's two dialogs and its instrument view. The settings dialog
// keeps per calculator instrument whether its values are in decibels; the view-items dialog which
// final quantities the view shows and which key parts their captions name; the view shows one
// instrument per view item, refreshed every 100 ms. The windows themselves come from the window
// hook (OstrelWindows.h). Main thread only.

#include "evaluation-modules/OstrelWindows.h"

#include "Dunmere/QtKeys.h"

#include "platform/core/CString.h"

#include <cstdint>
#include <memory>
#include <vector>
#include "evaluation-modules/OstrelExport.h"

class CEzakeweModule;

// Dialog 2025, "Scalar measuring values".
class OSTREL_EXPORT CEzakeweDialog {
public:
    struct Row {
        int instrument = -1;
        CString name;
        bool logScale = false;
    };

    explicit CEzakeweDialog(CEzakeweModule* module) : m_module(module) {}
    ~CEzakeweDialog();
    CEzakeweDialog(CEzakeweDialog const&) = delete;
    CEzakeweDialog& operator=(CEzakeweDialog const&) = delete;

    void SetDialogTitle(CString const& title) { m_title = title; }
    CString const& DialogTitle() const { return m_title; }
    // Shows the dialog; before the module is initialised its list stays empty.
    void Open();
    bool IsOpen() const { return m_open; }
    void Apply();
    void OnOK();
    void OnCancel();
    void OnRestart();

    std::vector<Row> rows;

private:
    CEzakeweModule* m_module;
    CString m_title;
    bool m_open = false;
};

// Dialog 2031, "View items".
class OSTREL_EXPORT CEzakeweSourcesDialog {
public:
    struct Row {
        QIdx4 key;  // instrument, channel, location, sensor
        CString texts[4];
        bool view = false;
    };

    // The caption-mask bits of the check boxes, in their order.
    static constexpr unsigned kShownParts[4] = {1, 2, 3, 5};

    explicit CEzakeweSourcesDialog(CEzakeweModule* module) : m_module(module) {}
    ~CEzakeweSourcesDialog();
    CEzakeweSourcesDialog(CEzakeweSourcesDialog const&) = delete;
    CEzakeweSourcesDialog& operator=(CEzakeweSourcesDialog const&) = delete;

    void Open();
    bool IsOpen() const { return m_open; }
    // One row per view key of the module's final quantities, checked when the view shows it.
    void Fill();
    void Apply();
    void OnOK();
    // Closes, then the view follows what "Reset" removed.
    void OnCancel();
    // Empties the module's view items and the list; the view changes with the next refresh.
    void OnReset();

    std::vector<Row> rows;
    // The check boxes "Instrument", "Channel", "Location", "Sensor" (caption-mask bits 1, 2, 3, 5).
    int show[4] = {1, 1, 1, 1};

private:
    CEzakeweModule* m_module;
    bool m_open = false;
};

// The instrument view: one instrument per view item of the module.
class OSTREL_EXPORT CEzakeweInstrumentView {
public:
    static constexpr int kRefreshMs = 100;
    static constexpr uint32_t kFreshMs = 1000;

    explicit CEzakeweInstrumentView(CEzakeweModule* module) : m_module(module) {}
    ~CEzakeweInstrumentView();
    CEzakeweInstrumentView(CEzakeweInstrumentView const&) = delete;
    CEzakeweInstrumentView& operator=(CEzakeweInstrumentView const&) = delete;

    // Makes the view through the window hook (none without it) and reads its arrangement.
    void Create(CString const& name);
    bool Visible() const;
    void Show();
    void Hide();
    void StartRefresh();
    void StopRefresh();
    bool Refreshing() const { return m_callback >= 0; }
    // The view's instruments follow the module's view items.
    void Sync();
    // The latest values, "fresh" when younger than a second at the tick count `now`.
    void Refresh(uint32_t now);
    void WriteParams();
    ostrel::EzakeweViewHost* Host() const { return m_host.get(); }

private:
    CEzakeweModule* m_module;
    std::unique_ptr<ostrel::EzakeweViewHost> m_host;
    long long m_callback = -1;
};
