#pragma once
// CParamDbArchivator: copies figures of the current type's parameter tables into the default
// value store during a test, so that they are stored and archived with the measured values: the
// sensors' calibration factors (instrument 9650) and zero offsets (9651) at the end of every
// test step and, for every step flagged as function step, at the end of the test; and, through
// its archiving units, further figures (the Ratios unit: speed ratios and base orders of chosen
// rotors). Its settings window is a property sheet of VerdanUi with one page per unit. No wires,
// no thread: main thread only, driven by dispatcher commands.

#include "evaluation/QEvalTableDef.h"

#include "module-framework/LifeCycleClient.h"

#include "Dunmere/QtParamInstance.h"
#include "Sibrant/Clavis.h"

#include "platform/core/CString.h"

#include <memory>
#include <set>
#include <utility>
#include <vector>
#include "evaluation/VerdanExport.h"

class CQEvValueStore;

namespace verdan {

// The window of one archiving unit, when it exists; the unit calls it as its data change.
class VERDAN_EXPORT ArchivatorUnitView {
public:
    virtual ~ArchivatorUnitView();
    // A new test object: the unit's rows are built anew.
    virtual void Refill() = 0;
    // A test step started: its figures are shown.
    virtual void ShowStep(int step) = 0;
};

// The archiver's settings sheet (VerdanUi); it exists from the module's creation on, its window
// only while the operator has it open.
class VERDAN_EXPORT ArchivatorSheet {
public:
    virtual ~ArchivatorSheet();
    // Shows the sheet modeless over the main window, or brings an open one to the front.
    virtual void Display() = 0;
};

}  // namespace verdan

// What every archiving unit receives from its module; the base keeps the events' figures.
class VERDAN_EXPORT CParamDbArchivatorUnit {
public:
    explicit CParamDbArchivatorUnit(CString const& moduleName);
    virtual ~CParamDbArchivatorUnit();
    CParamDbArchivatorUnit(CParamDbArchivatorUnit const&) = delete;
    CParamDbArchivatorUnit& operator=(CParamDbArchivatorUnit const&) = delete;

    // The configuration store's lookup mode: 2 write, 7 delete, anything else read.
    virtual void Lookup(int mode);
    // Takes the default value store and keeps the number.
    virtual void OnInsertCandidate(unsigned long number);
    virtual void OnSetNormalMode(int step);
    virtual void OnEndNormalMode(int step);
    virtual void OnEndOfTest();

    CString const& ModuleName() const { return m_name; }
    CQtParamInstance const& Params() const { return m_params; }
    CQEvValueStore* Store() const { return m_store; }
    int LastInsert() const { return m_insert; }
    int Step() const { return m_step; }
    // The unit's window while it exists; null otherwise.
    void SetView(verdan::ArchivatorUnitView* view) { m_view = view; }
    verdan::ArchivatorUnitView* View() const { return m_view; }

protected:
    CQtParamInstance m_params;
    CQEvValueStore* m_store = nullptr;
    CString m_name;
    int m_insert = -1;
    int m_step = -1;
    QEvStoreSValue m_value;
    verdan::ArchivatorUnitView* m_view = nullptr;
};

// The Ratios unit: for every selected rotor location, the ratio of its frequency to the rotor of
// its speed source and its base order, archived at the end of every test step under the user's
// key (mode and location parts set per figure) in revolutions.
class VERDAN_EXPORT CParamDbArchivatorRatios : public CParamDbArchivatorUnit {
public:
    struct Figures {
        float ratio = 0.0f;
        float baseOrder = 0.0f;
    };
    struct Row {
        int location = -1;
        CString name;
    };

    explicit CParamDbArchivatorRatios(CString const& moduleName);

    void Lookup(int mode) override;
    void OnInsertCandidate(unsigned long number) override;
    void OnSetNormalMode(int step) override;
    void OnEndNormalMode(int step) override;

    // name + "のRatios-Clavis", "のRatios-Locations", "のRatios-Kehrwert".
    CString SettingsKey(wchar_t const* suffix) const;
    // The locations offered for selection (bit 0 of their flags set), in id order.
    std::vector<Row> Rows() const;
    // With the reciprocal flag set, 1 / ratio (a ratio of 0 stays 0).
    Figures FiguresOf(int step, int location) const;

    CClavis& Key() { return m_key; }
    CClavis const& Key() const { return m_key; }
    std::set<int>& Locations() { return m_locations; }
    std::set<int> const& Locations() const { return m_locations; }
    int Reciprocal() const { return m_reciprocal; }
    void Reciprocal(int on) { m_reciprocal = on; }

private:
    CClavis m_key;
    std::set<int> m_locations;
    int m_reciprocal = 0;
};

class VERDAN_EXPORT CParamDbArchivator : public CSpecialModeClient {
    DECLARE_DYNCREATE(CParamDbArchivator)
public:
    // The instruments whose figures come from the application-signal properties.
    static constexpr int kCalibrationFactor = 9650;
    static constexpr int kZeroOffset = 9651;

    CParamDbArchivator();
    ~CParamDbArchivator() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    void Lookup(lookup::mode mode) override;

    // Every listed quantity of the step and instrument whose sensor has a property record gets
    // its factor (9650) or zero offset (any other instrument) as a final value, kept in history.
    void ArchiveSensorFigures(int mode, int instrument);

    std::vector<std::unique_ptr<CParamDbArchivatorUnit>> const& Units() const { return m_units; }
    CParamDbArchivatorRatios& Ratios() const;
    verdan::ArchivatorSheet* Sheet() const { return m_sheet.get(); }
    // The sheet's apply: every unit writes its settings.
    void SaveSettings();

private:
    long OnInsertCandidate(unsigned long number, void const*, wchar_t const*, void const*);
    long OnEndOfTest(unsigned long, void const*, wchar_t const*, void const*);
    long OnSetNormalMode(unsigned long number, void const*, wchar_t const*, void const*);
    long OnEndNormalMode(unsigned long number, void const*, wchar_t const*, void const*);

    std::vector<std::unique_ptr<CParamDbArchivatorUnit>> m_units;
    std::unique_ptr<verdan::ArchivatorSheet> m_sheet;
};
