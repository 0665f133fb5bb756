#pragma once
// The tracks of the order monitor: levels of a spectrum in order, frequency and mixed bands of
// a spectral definition (CSpectralTrack) and the level outside every band evaluated as a band
// maximum (CResidualTrack), computed at trigger events into scalar results; COrdMon is the
// collection of the tracks of one measuring point (channel, location, application signal).
//
// Threads: everything runs on the order monitor's worker thread; the parameter instance and the
// state client are the module's and outlive the collection.

#include "Dunmere/QtOrderInterval.h"
#include "Dunmere/QtParamInstance.h"

#include "Sibrant/ScalarResult.h"
#include "Sibrant/Signalieee32.h"
#include "Sibrant/TriggerInfo.h"

#include "Runcible/SCSClient.h"
#include "Runcible/Train.h"

#include <memory>
#include <vector>
#include "evaluation-modules/OstrelExport.h"

class OSTREL_EXPORT COrdMonCore {
public:
    using Band = CQtSpecInterval::IndexInterval;

    enum Status {
        kNotComputed = 0,
        kComputed = 1,
        kOtherSignal = 2,
        kNoBands = 3,
        kNoCalculation = 4,
        kNoSpeed = 5
    };
    enum Kind {
        kNone = 0,
        kBandMaximum = 6,
        kBandEnergy = 8
    };

    COrdMonCore(CQtParamInstance const* instance, CSCSClient const* client);
    virtual ~COrdMonCore() = 0;
    COrdMonCore(COrdMonCore const&) = delete;
    COrdMonCore& operator=(COrdMonCore const&) = delete;

    // 0 for a mixed track (its bands need the speed), 1 otherwise.
    virtual int Prepare(CSignalieee32 const& spectrum);

    void Init(CSignalieee32 const& spectrum, QClavis const& key, bool rmsGauge);
    void Reset(bool force);
    Status Calculate(CSignalieee32 const& spectrum);
    // Appends the bands of the instrument parameter's spectral intervals for a spectrum of n
    // lines of step d; reports parameter errors. Returns valid.
    bool SetupIntervals(QClavis const& key, int reference, int parameter, float d, unsigned n, float speed);

    // Unit kind of a spectrum: 3 logarithmic, 1 power 1, 2 power 2, 0 any other.
    static int UnitKind(CSignalieee32 const& spectrum);
    static void ReportError(CQtParamInstance const& instance, QClavis const& key, int reference, int parameter,
                            wchar_t const* message, int style);

    CMeasuringResultScalar& Result() { return m_result; }
    CMeasuringResultScalar const& Result() const { return m_result; }
    std::vector<Band>& Bands() { return m_bands; }
    std::vector<Band> const& Bands() const { return m_bands; }
    bool Valid() const { return m_valid; }
    void Valid(bool valid) { m_valid = valid; }
    bool Mixed() const { return m_mixed; }
    int CalculationKind() const { return m_kind; }
    QClavis Key() const;

protected:
    CQtParamInstance const* m_instance;
    CSCSClient const* m_client;
    CQtSpecInterval m_interval;
    CMeasuringResultScalar m_result;
    bool m_rmsGauge = true;
    std::vector<Band> m_bands;
    bool m_valid = false;
    int m_kind = kNone;
    bool m_mixed = false;
    uint32_t m_signalId = 0;
    // The line count of the spectrum the bands were built for: a spectrum of another shape under
    // the same id is not the one they fit.
    unsigned m_lines = 0;

private:
    // The band sum, NaN when a line of a band is not a finite number.
    float BandSum(CSignalieee32 const& spectrum, int unitKind, float reference) const;
};

class OSTREL_EXPORT CSpectralTrack : public COrdMonCore {
public:
    CSpectralTrack(CQtParamInstance const* instance, CSCSClient const* client) : COrdMonCore(instance, client) {}
    ~CSpectralTrack() override;
    // For a mixed track the bands rebuilt from the current speed: 1, 3 when they cannot be, 5
    // when the speed is unknown.
    int Prepare(CSignalieee32 const& spectrum) override;
    int Reference() const { return m_reference; }
    void Reference(int location) { m_reference = location; }

private:
    int m_reference = -1;
};

class OSTREL_EXPORT CResidualTrack : public COrdMonCore {
public:
    CResidualTrack(CQtParamInstance const* instance, CSCSClient const* client) : COrdMonCore(instance, client) {}
    ~CResidualTrack() override;
    // The full band minus the bands of every band-maximum definition that matches the spectrum.
    void BuildResidualBands(CSignalieee32 const& spectrum);
};

class OSTREL_EXPORT COrdMon {
public:
    COrdMon(CQtParamInstance const* instance, CSCSClient const* client) : m_instance(instance), m_client(client) {}

    void Build(CSignalieee32 const& spectrum, bool rmsGauge);
    // Computes the tracks of the trigger and couples their results to the train; true when one
    // was coupled.
    bool Process(CTrain& train, CSignalieee32 const& spectrum, CTriggerInfo const& trigger);
    void ResetCores(bool force);
    bool IsInitialised() const { return m_initialised; }
    std::vector<std::unique_ptr<COrdMonCore>> const& Tracks() const { return m_tracks; }

private:
    CQtParamInstance const* m_instance;
    CSCSClient const* m_client;
    std::vector<std::unique_ptr<COrdMonCore>> m_tracks;
    bool m_initialised = false;
    bool m_reported = false;
};
