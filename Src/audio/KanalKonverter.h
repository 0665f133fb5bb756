#pragma once
// CKanalKonverter copies chosen channels of a WAV measurement file into the channels of a new
// file, optionally at a lower sample rate, and derives channels on the way: a speed from a pulse
// channel or from a word of a coded speed channel, a rectified channel, a min/max envelope and a
// time channel. It fills the target channels' properties and delivers the converted samples block
// by block as interleaved floats; the caller writes them.

#include "audio/AudioFile.h"

#include "Sibrant/CanMessageFinder.h"
#include "Sibrant/DownsamplingFilter.h"
#include "Sibrant/DzPulsDetektor.h"
#include "Sibrant/DzPulsListe.h"
#include "Sibrant/DzPulsQrtDetector.h"
#include "Sibrant/VisDataPolygon.h"

#include "result-views/ProgressWindow.h"

#include "numeric/VectorStatistics.h"

#include "platform/core/CString.h"

#include <memory>
#include <set>
#include <utility>
#include <vector>
#include "audio/SondrelExport.h"

class SONDREL_EXPORT CKanalKonverter {
public:
    static constexpr unsigned kMaxTargets = 64;
    static constexpr unsigned kMaxSources = 63;
    static constexpr unsigned kBufferFloats = 16384;
    // Selection flags and identifier bits.
    enum : unsigned {
        offerPlain = 0x100,
        offerSpeed = 0x200,
        offerTime = 0x400,
        offerRectified = 0x800,
        offerEnvelope = 0x1000,
        offerCanValues = 0x2000
    };
    static constexpr int kTimeChannel = 0x400;
    static constexpr int kLowWord = 0x20200;
    static constexpr int kHighWord = 0x10200;
    // Target types.
    enum Type {
        typePlain = 0,
        typePulseSpeed = 1,
        typeQrtSpeed = 2,
        typeQrtRaw = 3,
        typeCanRaw = 4,
        typeRectified = 5,
        typeEnvelope = 6,
        typeCanValue = 7,
        typeTime = 8
    };
    struct ZielInfo_t {
        unsigned source = 0;
        unsigned sub = 0;
        int type = typePlain;
        float scale = 1.0f;
    };
    // An item of the selection control: its identifier and name.
    struct Choice {
        int id = 0;
        CString name;
    };

    CKanalKonverter();
    CKanalKonverter(CKanalKonverter const&) = delete;
    CKanalKonverter& operator=(CKanalKonverter const&) = delete;

    void Neustart(CAudioFile* file, DVL::StatisticsData_t const* stats);
    void CanFueGroeNeustart() {
        m_canValues.clear();
        m_canPictures.clear();
    }
    // A CAN control value with its picture (none: an empty one); false when 64 are registered.
    bool CanFueGroeHinzufuegen(AudioFile::CAppSigInfo const& info, CVisDataPolygon const* picture = nullptr);
    // Replaces the picture of the registered value of the signal; false when none has it.
    bool CanFueGroeAktualisieren(int signalId, CVisDataPolygon const* picture);
    unsigned NumCanFueGroe() const { return unsigned(m_canValues.size()); }
    CVisDataPolygon const& CanFueGroeBild(unsigned index) const { return m_canPictures.at(index); }

    void KanalAuswahlVorschlagen(std::set<int>& selection, unsigned flags) const;
    // The items a selection control offers for the flags, in the order of the source channels.
    std::vector<Choice> KanalauswahlAufbauen(unsigned flags) const;
    // Applies the selection; returns the target count (at most 64).
    unsigned KanalAuswahlAnwenden(std::set<int> const& selection);
    // Takes what the selection control holds into the selection and applies it; warns when the
    // target file is full. Returns the target count.
    unsigned KanalauswahlUebernehmen(std::set<int> const& chosen, std::set<int>& selection);

    void ResamplingSetzen(unsigned targetRate);
    void BereichSetzen(unsigned first, unsigned last);
    // Whether copying shows a progress window (string 109) that can cancel it; on by default.
    void FortschrittAnzeigen(bool on) { m_progressDisplay = on; }
    bool ExportAbsolutwerte(bool on) {
        bool const previous = m_absolute;
        m_absolute = on;
        return previous;
    }
    void ZielKanalInfoSetzen(unsigned slot, AudioFile::CAudioChannelProps& props) const;
    unsigned NumExportKanaele() const { return m_targets; }
    float Ratio() const { return m_ratio; }
    ZielInfo_t const& ZielKanalInfo(unsigned slot) const { return m_target[slot]; }
    bool ShortIntMoeglich() const { return !m_integer; }
    bool KomplettKopie() const;
    bool KanalWirdVerwendet(unsigned source) const;
    unsigned RangeFirst() const { return m_first; }
    unsigned RangeLast() const { return m_last; }
    bool TimeChannel() const { return m_timeChannel; }

    bool KopierenBeginnen();
    // Why the last KopierenBeginnen returned false (empty after a start that succeeded).
    CString const& StartFailure() const { return m_startFailure; }
    // The target frames now in Ergebnispuffer(), interleaved; 0 at the end.
    unsigned KopierenEinBlock();
    void KopierenBeenden();
    float const* Ergebnispuffer() const { return m_result.data(); }
    unsigned BlockSize() const { return m_blockSize; }

    // The name of a coded speed word: the part after the bar for the low word, before it for the
    // high word, else the name with " (LW)" or " (HW)".
    static CString WordName(CString const& name, bool high);

private:
    void ResetTargets();
    void KopierenVorbereiten();
    unsigned EinenBlockEinlesen();
    unsigned ResamplingRechnen(unsigned slot, unsigned frames, bool lowRate);
    void ResamplingPufferSchieben();
    float* SlotBlock(unsigned slot) { return m_slotBuffers[slot].data() + 2 * m_half; }
    AudioFile::CAudioChannelProps const& Props(unsigned source) const;
    bool IsPlainChannel(AudioFile::CAudioChannelProps const& p) const;
    void ReadSpeed(unsigned slot, float const* column, unsigned frames);

    CAudioFile* m_file = nullptr;
    unsigned m_sources = 0;
    unsigned m_rate = 1;
    float m_interval = 1.0f;
    unsigned m_targets = 0;
    ZielInfo_t m_target[kMaxTargets];
    bool m_timeChannel = false;
    bool m_integer = false;
    std::vector<int> m_plain, m_derived, m_low, m_high;
    unsigned m_first = 0, m_last = 0, m_current = 0;
    unsigned long m_total = 0;
    bool m_noResampling = true;
    bool m_preRoll = false;
    bool m_absolute = false;
    unsigned m_targetRate = 0;
    float m_ratio = 1.0f;
    float m_factor = 1.0f;
    float m_timeStep = 1.0f;
    unsigned m_blockSize = 0;
    unsigned m_lastBlockSize = 0;
    CString m_startFailure;
    float m_speedScale = 1e-4f;
    float m_timeScale = 1.0f;
    std::vector<DVL::StatisticsData_t> m_stats;
    std::vector<AudioFile::CAppSigInfo> m_canValues;
    std::vector<CVisDataPolygon> m_canPictures;
    bool m_progressDisplay = true;
    std::unique_ptr<ravelin::CFortschrittBereich> m_progress;
    std::vector<float> m_read, m_result;
    CDownsamplingFilter m_filter;
    unsigned m_half = 0;
    CCanMessageCompressor m_can;
    std::vector<CDzPulsListe> m_lists;
    std::vector<CDzPulsDetektor> m_detectors;
    std::vector<CDzPulsQrtDetector> m_qrt;
    std::vector<std::vector<float>> m_slotBuffers;
    struct SlotState {
        float carry = 0.0f, partial = 0.0f, partialMax = 0.0f;
    };
    std::vector<SlotState> m_state;
};
