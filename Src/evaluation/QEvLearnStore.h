#pragma once
// What has been learned about the measured quantities of one test-object type: four learn
// machines (final single values, scalar tracks, final curves, curve tracks) over the four stores
// of a value store, the learn procedure of each quantity, the chimney widths of learned curve
// limits, and the id/name tables under which learned data were saved.
//
// Learn data: i32 1954, 16, 1, N; N sections of i32 12, 1, 2000 + machine index and the
// machine's data (track machines: their track store's key map first, then the table).
// Main thread only; nothing locks.

#include "evaluation/QEvLearnMachine.h"
#include "evaluation/QEvValueStore.h"
#include "evaluation/QuinterTranslator.h"

#include "Dunmere/QtParamInstance.h"

#include <bitset>
#include <list>
#include <memory>
#include <utility>
#include "evaluation/VerdanExport.h"

class CFile;

class VERDAN_EXPORT CQEvLearnStore {
public:
    using learn_proc_iterator = CQUniqueTable<QIdx1, QVLearnProcedures>::const_iterator;
    using width_t = std::pair<float, float>;

    static constexpr unsigned kMachines = 4;
    static constexpr int32_t kMagic = 1954;
    static constexpr int32_t kHeaderSize = 16;
    static constexpr int32_t kVersion = 1;
    static constexpr int32_t kSectionSize = 12;
    static constexpr int32_t kSectionVersion = 1;
    static constexpr int32_t kFirstTableId = 2000;

    CQEvLearnStore(CQEvValueStore& store, int defaultLearnProcedure);
    ~CQEvLearnStore();
    CQEvLearnStore(CQEvLearnStore const&) = delete;
    CQEvLearnStore& operator=(CQEvLearnStore const&) = delete;

    // The procedure that overrides every quantity's own; -1 for none. Learned data stay.
    void DefaultLearnProcedure(int procedure) { m_defaultLearnProcedure = procedure; }

    // ---- Learning ----
    void Enable(bool on) { m_enabled = on; }
    bool IsEnabled() const { return m_enabled; }
    void LearnSpectrograms(bool on) { m_learnMask.set(3, on); }
    // The number of values learned by the machines of the mask; 0 while disabled.
    unsigned int Learn(int mode, QEval::sequencer_events_t event);
    void LearnNewEverything();
    void PurgeStore();
    void CleanUp();
    void FillValueStore(CQEvValueStore& store) const;
    static float ExpDecayFactor(long count, long timeConstant);

    // ---- Learn procedures ----
    std::pair<int, bool> NrToLearn(QClavis const& key) const;
    std::pair<unsigned int, bool> NrOfBaseLearn(QClavis const& key) const;
    std::pair<float, bool> ExpTc(QClavis const& key) const;
    learn_proc_iterator get_default_learn_proc() const;
    // Configured: the key is a row of the stored-quantity table.
    bool is_configured_quinter(QClavis const& key) const;

    // ---- Chimney widths ----
    width_t ChimneyWidth(QClavis const& key) const;
    width_t StandardChimneyWidth() const { return m_standardWidth; }

    // ---- Saving and loading ----
    void WriteQuinterBaseTables(CFile& file);
    // False when the block cannot be read; the chimney widths are read again either way.
    bool ReadQuinterBaseTables(CFile& file);
    // False when the file reported an error; what was written stays.
    bool WriteLearnTables(CFile& file) const;
    // False on any error: the sections before stay read, the failing one as its machine left it.
    bool ReadAndTranslateLearnTables(CFile& file);
    CQuinterTranslator const& QuinterTranslator() const { return m_translator; }

    // ---- Access ----
    QEvLearnSValueTable& LearnedSingleValue() { return m_sValue->Table(); }
    QEvLearnSValueTable const& LearnedSingleValue() const { return m_sValue->Table(); }
    QEvLearnScalarTrackTable& LearnedScalarTrack() { return m_scalarTrack->Table(); }
    QEvLearnScalarTrackTable const& LearnedScalarTrack() const { return m_scalarTrack->Table(); }
    QEvLearnCurveTable& LearnedSigCurveMap() { return m_sigCurve->Table(); }
    QEvLearnCurveTable const& LearnedSigCurveMap() const { return m_sigCurve->Table(); }
    QEvLearnCurveTrackTable& LearnedCurveTrack() { return m_curveTrack->Table(); }
    QEvLearnCurveTrackTable const& LearnedCurveTrack() const { return m_curveTrack->Table(); }
    CQEvLearnScalarTrack const& ScalarTrackLearnMachine() const { return *m_scalarTrack; }
    CQEvLearnCurveTrack const& CurveTrackLearnMachine() const { return *m_curveTrack; }

protected:
    void ReadChimneyWidths();

private:
    learn_proc_iterator find_learn_proc(QClavis const& key) const;

    CQuinterTranslator m_translator;
    std::unique_ptr<CQEvLearnMachine> m_machines[kMachines];
    // The same machines by type.
    CQEvLearnSValue* m_sValue = nullptr;
    CQEvLearnScalarTrack* m_scalarTrack = nullptr;
    CQEvLearnSigCurve* m_sigCurve = nullptr;
    CQEvLearnCurveTrack* m_curveTrack = nullptr;
    CQtParamInstance m_instance;
    bool m_enabled = true;
    int m_defaultLearnProcedure = -1;
    std::bitset<kMachines> m_learnMask{0x7};
    width_t m_standardWidth{1.0f, 1.0f};
    std::list<std::pair<QClavis, width_t>> m_widths;
};

#include "evaluation/QEvStoreServer.h"

// The registry of learn stores, one for the process.
extern template class VERDAN_EXPORT CEvStoreServer<CQEvLearnStore>;
