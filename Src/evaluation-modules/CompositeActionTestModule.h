#pragma once
// CCompositeActionTestModule evaluates the composite action (double-flank rolling) test of a
// gear from one-revolution signals of a displacement sensor: per measured signal the running
// means of diameter, run-out Fr, radial deviation Fi, tooth-to-tooth deviation fi and the
// position of fi over the analysed revolutions of a measurement. At the measurement end the
// results the parameter tables want for the test step, and the curves they ask to be stored, go
// out on "ResultOutput"; the input trains pass on "Output" (the signals only until the analysis
// window is complete when streaming stops). It keeps a zero adjustment of the diameter per
// test-object type and signal, and shows its work in a scope window and two dialogs.
//
// Threads: trains and the tables on the worker thread; commands, dialogs, the scope and the
// settings on the main thread. Both sides take the module's lock for the side cars, the type
// information and the result items; the worker asks for scope updates through scheduled
// main-thread calls that name the side car by its key.

#include "evaluation-modules/CompositeActionEvaluation.h"
#include "evaluation-modules/OstrelWindows.h"

#include "processing-modules/ProcModuleBase.h"

#include "Sibrant/MeasuringUnit.h"
#include "Sibrant/ScalarResult.h"
#include "Sibrant/Signalieee32.h"
#include "Sibrant/VisDataPolygon.h"
#include "Sibrant/VisDataVector.h"

#include "Fundrel/AlignedMem.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>
#include "evaluation-modules/OstrelExport.h"

class CCompositeActionTestModule;

namespace CompositeActionTestModule {

// The zero adjustment of one type and signal.
struct STypeInfo {
    float zeroOffset = 0.0f;  // added, halved, to every sample
    float correction = 0.0f;  // the diameter the zero adjustment aims at
};

}  // namespace CompositeActionTestModule

// Dialog 1005, "Composite Action Test": the settings and the results per signal with the zero
// adjustment of the diameter. Its window comes from the window hook. Main thread only.
class OSTREL_EXPORT CCompositeActionTestModuleDlg {
public:
    static constexpr int kColumns = 7;
    static constexpr int kAdjustColumn = 5;
    static constexpr int kCorrectionColumn = 6;
    struct Row {
        CClavis key;  // the side car's key
        CString texts[kColumns];
    };

    explicit CCompositeActionTestModuleDlg(CCompositeActionTestModule* module) : m_module(module) {}
    ~CCompositeActionTestModuleDlg();
    CCompositeActionTestModuleDlg(CCompositeActionTestModuleDlg const&) = delete;
    CCompositeActionTestModuleDlg& operator=(CCompositeActionTestModuleDlg const&) = delete;

    void SetDialogTitle(CString const& title) { m_title = title; }
    CString const& DialogTitle() const { return m_title; }
    // Shows the dialog (its window to the front when it is open) with the module's state.
    void Open();
    bool IsOpen() const { return m_open; }
    void Close();
    void Apply();
    void OnOK();
    void OnCancel();
    // The link of column 5 of a row: the diameter of the row becomes its correction.
    void OnLinkClicked(int row, int column);
    // The edit of column 6 of a row ended with the text.
    void OnEditEnded(int row, int column, CString const& text);
    // The column titles, column 0 named by the location dimension.
    static std::array<CString, kColumns> ColumnTitles();

    int revolutions = 0;
    bool sensorReverse = true;
    bool stopStreaming = true;
    CString modeName;
    std::vector<Row> rows;

private:
    friend class CCompositeActionTestModule;
    CCompositeActionTestModule* m_module;
    CString m_title;
    bool m_open = false;
};

// Dialog 1006, "Cat Scope Settings": which of the six items of every signal the scope shows.
class OSTREL_EXPORT CCompositeActionTestScopeDlg {
public:
    static constexpr int kItems = 6;
    explicit CCompositeActionTestScopeDlg(CCompositeActionTestModule* module) : m_module(module) {}
    ~CCompositeActionTestScopeDlg();
    CCompositeActionTestScopeDlg(CCompositeActionTestScopeDlg const&) = delete;
    CCompositeActionTestScopeDlg& operator=(CCompositeActionTestScopeDlg const&) = delete;

    void SetDialogTitle(CString const& title) { m_title = title; }
    CString const& DialogTitle() const { return m_title; }
    // The boxes take the first signal's show flags.
    void Open();
    bool IsOpen() const { return m_open; }
    void Apply();
    void OnOK();
    void OnCancel();

    // Source, run-out deviation, filtered, deviation mark, radial error mark, tooth-to-tooth mark.
    std::array<bool, kItems> show{true, true, true, true, true, true};

private:
    CCompositeActionTestModule* m_module;
    CString m_title;
    bool m_open = false;
};

class OSTREL_EXPORT CCompositeActionTestModule : public CProcModuleBase {
    DECLARE_DYNCREATE(CCompositeActionTestModule)
public:
    static constexpr int kCurveInstrument = 2100;
    static constexpr std::array<int, 5> kSlotInstruments{1100, 1110, 1152, 1151, 1150};
    static constexpr unsigned kSlots = 5;
    static constexpr unsigned kItems = 6;

    // One display item of a side car; the scope shows its own copy of the item's data.
    struct SScopeItem {
        virtual ~SScopeItem() = default;
        virtual CVisDataItem& Data() = 0;
        bool show = true;
        bool hidden = false;  // no data of the current revolution yet
        int32_t curve = -1;   // the curve number in the scope
        uint32_t pane = 0;
        uint32_t colour = 3;
    };
    struct SScopeVector : SScopeItem {
        CVisDataItem& Data() override { return data; }
        CVisDataVector data;
        CClavis key;         // the key of the stored curve
        bool store = false;  // the tables want the curve stored
    };
    struct SScopePolygon : SScopeItem {
        CVisDataItem& Data() override { return data; }
        CVisDataPolygon data;
    };
    struct SResultSlot {
        CMeasuringUnit unit;
        std::vector<unsigned> items;  // indices into the result items
    };
    struct SSideCar {
        SScopeItem& Item(unsigned i) {
            return i < 3 ? static_cast<SScopeItem&>(curves[i]) : static_cast<SScopeItem&>(marks[i - 3]);
        }
        CompositeAction::CRevolutionEvaluation evaluation;
        bool results = false;  // it has wanted results and is analysed
        uint32_t analysed = 0;
        float seen = 0.0f;  // sum of the spans received since the reset; 0: not initialised
        float baseOrder = 0.0f;
        std::array<SResultSlot, kSlots> slots;
        std::array<SScopeVector, 3> curves;  // source, deviation, filtered
        std::array<SScopePolygon, 3> marks;  // deviation, radial error, tooth-to-tooth
    };
    struct SResultItem {
        CMeasuringResultScalar result;
        bool active = false;
    };
    using SideCars = std::map<CClavis, SSideCar>;
    using TypeInfos = std::map<CClavis, CompositeActionTestModule::STypeInfo>;

    CCompositeActionTestModule();
    ~CCompositeActionTestModule() override;

    void OnPopupDialog() override;
    int BuildContextMenu(CMenu* menu) override;
    void ProcessContextMenu(int item) override;
    long OnSpecialPostCreate() override;
    long OnSpecialFileSave() override;
    long OnSpecialShutdown() override;

    unsigned Revolutions() const { return m_revolutions.load(); }
    bool SensorReverse() const { return m_sensorReverse.load(); }
    bool StopStreaming() const { return m_stopStreaming.load(); }
    void SetSettings(unsigned revolutions, bool reverse, bool stopStreaming);

    // Copies under the module's lock (main thread, for views and tests).
    TypeInfos TypeInformation() const;
    std::optional<CClavis> CurrentType() const;
    void SetTypeInformation(CClavis const& key, CompositeActionTestModule::STypeInfo const& info);
    // The means of a side car's five slots; empty when there is no such side car.
    std::optional<std::array<float, kSlots>> Means(CClavis const& sideCar) const;
    std::optional<uint32_t> Analysed(CClavis const& sideCar) const;
    std::vector<CClavis> SideCarKeys() const;
    size_t ResultItemCount() const;
    // Runs f on a side car under the lock; false when there is none.
    template <class F>
    bool WithSideCar(CClavis const& key, F&& f) {
        std::lock_guard<std::mutex> lock(m_lock);
        auto const it = m_sideCars.find(key);
        if (it == m_sideCars.end())
            return false;
        f(it->second);
        return true;
    }

    CCompositeActionTestModuleDlg& ModuleDialog() { return m_dialog; }
    CCompositeActionTestScopeDlg& ScopeDialog() { return m_scopeDialog; }

    // The scope window.
    bool ScopeOpen() const { return m_scope != nullptr && m_scope->IsOpen(); }
    void OpenScope();
    void CloseScope();
    // The scope window is closing (by hand, or with the program when programClosing).
    void OnScopeClosing(bool programClosing);
    // Shows the six items of the side car in the scope as their show and hidden flags say.
    void UpdateScope(CClavis const& sideCar);
    void SaveScopeSettings();
    // Restores the windows as after the start: the module dialog and the scope window.
    void RestoreWindows();
    // Main thread: the dialog's table and fields from the module's state.
    void RefreshDialog();
    // The main thread's regular refresh: the dialog, when a new result is available.
    void OnRegularRefresh();

protected:
    void ReadTables(int mode) override;
    void OnTrainData(CTrain const& train) override;

private:
    friend class CCompositeActionTestModuleDlg;
    friend class CCompositeActionTestScopeDlg;

    long OnInsertCandidate(unsigned long number, void const*, wchar_t const*, void const*);
    long OnPreferencesChanging(unsigned long number, void const*, wchar_t const*, void const*);
    void ReadSettings();
    void WriteSettings();
    void ReadTypeInfo();
    void WriteTypeInfo();
    // Replaces the side cars by those of "-ScopeCurveSettings", when it exists.
    void ReadScopeCurves();
    void WriteScopeCurves();
    void ResetSideCars();
    void InitSideCar(SSideCar& car, CClavis const& carKey, CSignalieee32 const& signal);
    int CheckForEqualLocations(SSideCar& car);
    void CollectResults(std::vector<CTrain>& trains);
    void CopyToScope(SSideCar& car);
    void ScheduleScopeUpdate(CClavis const& sideCar);
    CClavis TypeKey(CClavis key) const;
    std::optional<CompositeActionTestModule::STypeInfo*> TypeOf(CClavis const& sideCar);
    CString UnitText() const;
    void ZeroAdjust(int row);
    void EditCorrection(int row, CString const& text);
    void ApplyScopeDialog();

    CCompositeActionTestModuleDlg m_dialog;
    CCompositeActionTestScopeDlg m_scopeDialog;
    std::atomic<bool> m_resultAvailable{false};
    std::unique_ptr<ostrel::CompositeScopeHost> m_scope;
    // Set by the main thread while the scope window is open, read by the worker.
    std::atomic<bool> m_scopeOpenFlag{false};

    mutable std::mutex m_lock;
    TypeInfos m_typeInfo;
    bool m_typeInfoRead = false;
    std::optional<CClavis> m_currentType;  // the key of the current type's entry
    SideCars m_sideCars;
    std::vector<SResultItem> m_resultItems;
    int m_tableMode = -1;  // the test step the result items belong to
    // The diameters of the dialog's rows, as the table shows them.
    std::vector<float> m_diameters;
    CAlignedMem<float> m_work;
    std::unique_ptr<CSignalieee32> m_receive;

    std::atomic<unsigned> m_revolutions{0};
    std::atomic<bool> m_sensorReverse{true};
    std::atomic<bool> m_stopStreaming{true};
    unsigned m_resultOutput = 0;
    unsigned m_refreshId = 0;
    bool m_scopeCurvesRead = false;
    // Scheduled main-thread calls hold it weakly: they do nothing after the module went.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
