#pragma once
// The camshaft speed source: detects the pulses of an analog camshaft sensor and recognises the
// zero position by a pattern of short and long pulses ('.' short, '-' long, '*' any). Every block
// it sends the camshaft list; with a target signal set it also sends a list with one 0° pulse per
// camshaft revolution while the pattern is recognised.

#include "speed-and-resampling/DrehzahlQuelleBasis.h"

#include "module-framework/SettingsHandover.h"

#include "Sibrant/DzPulsDetektor.h"
#include "Sibrant/DzPulsListe.h"

#include <atomic>
#include <mutex>
#include "speed-and-resampling/VarnockExport.h"

// The pattern recognition over the pulses of successive blocks.
class VARNOCK_EXPORT CamPatternMatcher {
public:
    // Valid: more than one character and as many characters as pulses per revolution.
    void SetPattern(CString const& pattern, int pulsesPerRev);
    void Restart();
    bool Valid() const { return m_valid; }
    bool Synchronised() const { return m_synchronised; }
    float MeanWidth() const { return m_meanWidth; }
    // Classifies the block's real pulses of the polarity worked on (high: the phases that end on a
    // falling edge) against the weighted mean pulse value, marks the pulse that completes the pattern as the zero pulse and returns the
    // symbols ('.', '-', or a blank for the other polarity).
    CString Process(CDzPulsListe& list, bool high);

    // The dialog's check: at least one '.' and one '-', only '.', '-' and '*', length = pulses.
    static bool Acceptable(CString const& pattern, int pulsesPerRev);
    // "OK" synchronised, "~~" not, empty without a valid pattern.
    static CString StatusText(bool valid, bool synchronised);

private:
    CString m_pattern;
    bool m_valid = false;
    bool m_synchronised = false;
    int m_position = 0;
    float m_meanWidth = -1.0f;
};

class CDrehzahlNockenwelleNp;

namespace varnock {

// The camshaft source's settings window, filled by the window library. Main thread.
class VARNOCK_EXPORT CamshaftWindows {
public:
    virtual ~CamshaftWindows() = default;
    virtual void Show(CDrehzahlNockenwelleNp& source) = 0;
    virtual void Forget(CDrehzahlNockenwelleNp const& source) = 0;
};

VARNOCK_EXPORT void RegisterCamshaftWindows(CamshaftWindows* windows);
VARNOCK_EXPORT CamshaftWindows* GetCamshaftWindows();

}  // namespace varnock

struct VARNOCK_EXPORT CamshaftSettings {
    int sensor = -1;
    int target = -1;
    int pulsesPerRev = 4;
    CString pattern = L"..--";
    bool high = true;
    float lower = 0.0f;
    float upper = 1.0f;

    friend bool operator==(CamshaftSettings const&, CamshaftSettings const&) = default;
};

class VARNOCK_EXPORT CDrehzahlNockenwelleNp : public CDrehzahlQuelleBasis {
    DECLARE_DYNCREATE(CDrehzahlNockenwelleNp)
public:
    CDrehzahlNockenwelleNp();
    ~CDrehzahlNockenwelleNp() override;

    void Create(CString const& name, CModule* parent) override;
    void Lookup(lookup::mode mode) override;
    // A new test object restarts the detection with the next block.
    long OnInsertCandidate(wchar_t const* type) override;
    void ProcessSignal(CSignalBase& signal, CTrain& train) override;
    // Above user level 0: the settings window, which asks for the sample statistics.
    void OpenSettingsDialog() override;

    // Main thread: the dialog's values, taken over with the next block (a restart follows).
    CamshaftSettings Settings() const;
    void ApplySettings(CamshaftSettings const& settings);
    // Sets the target id through the registry; false (old id kept) when another module makes it.
    bool SetTarget(int id);
    int Target() const { return m_target.load(); }
    void RequestStatistics() { m_statisticsRequest.store(true); }
    void RequestRestart() { m_restart.store(true); }

    bool PatternValid() const { return m_matcher.Valid(); }
    bool Synchronised() const { return m_matcher.Synchronised(); }
    CDzPulsListe const& CamList() const { return m_camList; }
    CDzPulsListe const& ZeroList() const { return m_zeroList; }
    CString const& LastSymbols() const { return m_symbols; }
    // Any thread: "OK", "~~" or empty, as of the last block.
    CString StatusText() const;
    // Any thread: the sample statistics of the block after the last request (min, max, mean,
    // standard deviation); false before the first.
    bool Statistics(float out[4]) const;

private:
    void Restart(unsigned frames);

    // Every apply restarts the worker, changed or not.
    nodara::Handover<CamshaftSettings> m_settings;
    CamshaftSettings m_working;
    std::atomic<int> m_target{-1};
    std::atomic<bool> m_restart{true};
    std::atomic<bool> m_statisticsRequest{false};
    CDzPulsListe m_camList;
    CDzPulsListe m_zeroList;
    CDzPulsDetektor m_detector;
    CamPatternMatcher m_matcher;
    bool m_channelUsable = false;
    CString m_symbols;
    std::atomic<int> m_status{0};
    mutable std::mutex m_statisticsLock;
    float m_statistics[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    bool m_haveStatistics = false;
};
