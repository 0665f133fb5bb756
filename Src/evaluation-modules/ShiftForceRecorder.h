#pragma once
// CSchaltkraftErfasser records one gear shift: between the start (SGW) and the end (EGW) of a
// shifting window it averages the shift and select positions and forces of its input stream
// over blocks of a fixed time resolution, adds the local speed of a pulse list, and at EGW (or
// when the maximum time is reached) sends the points as one five-channel float signal whose key
// carries the gear left (channel) and the gear entered (location).
//
// Threads: OnTrainData on the worker thread; settings, the dialog values and the progress display
// on the main thread. The dialog values reach the worker under the module's lock.

#include "processing-modules/ProcModuleBase.h"

#include "Sibrant/DzPulsListe.h"
#include "Sibrant/Signal.h"
#include "Sibrant/Signalieee32.h"

#include <array>
#include <memory>
#include <mutex>
#include "evaluation-modules/OstrelExport.h"

class CSchaltkraftErfasserDlg;

class OSTREL_EXPORT CSchaltkraftErfasser : public CProcModuleBase {
    DECLARE_DYNCREATE(CSchaltkraftErfasser)
public:
    // Source slots in the order of the output channels.
    enum source : unsigned {
        position_gear = 0,
        force_gear = 1,
        position_select = 2,
        force_select = 3,
        speed = 4
    };
    // Larger recordings are refused: five floats per point.
    static constexpr int kMostPoints = 1000000;

    // What the dialog holds and hands over at the next set-up.
    struct Values {
        std::array<int, 5> sources{-1, -1, -1, -1, -1};
        float resolution = 0.01f;  // seconds per point
        float maximumTime = 10.0f;
        int outputMode = -1;
        int outputInstrument = -1;
        bool operator==(Values const&) const = default;
    };

    // The progress shown on the main thread.
    struct Progress {
        int points = 0;
        int state = 1;  // 2 started, 0 recording, 1 ended or refused
        std::array<float, 4> values{};
        bool measuring = false;
        int gearFrom = -1;
        int gearTo = -1;
    };

    CSchaltkraftErfasser();
    ~CSchaltkraftErfasser() override;

    void Create(CString const& name, CModule* parent) override;
    void Lookup(lookup::mode mode) override;
    void PaketFuerMainThread(CSimpleParameterPacket const& packet) override;
    void OnPopupDialog() override;
    CSchaltkraftErfasserDlg& Dialog() { return *m_dialog; }

    Values DialogValues() const;
    // As the dialog's Apply: the values are taken over at the next set-up.
    void ApplyDialogValues(Values const& values);
    Progress LastProgress() const;
    CSignalieee32 const& OutputSignal() const { return m_output; }

protected:
    void OnTrainData(CTrain const& train) override;

private:
    void SetUp(CTypedSignal<uint32_t> const& input);
    void Record(CTrain const& train, CTypedSignal<uint32_t> const& input, unsigned n, unsigned k);
    void EndRecording();
    void SendProgress(int points, int state, float const* values);
    void Refuse(wchar_t const* format, double a, double b);

    std::unique_ptr<CSchaltkraftErfasserDlg> m_dialog;
    mutable std::mutex m_lock;
    Values m_dialogValues;
    Values m_live;
    Progress m_progress;
    bool m_restartPending = true;

    bool m_sourcesValid = false;
    std::array<int, 4> m_channels{};
    unsigned m_inputId = 0;
    float m_inputPeriod = 1.0f;
    int m_blockLength = 0;
    int m_countdown = 0;
    int m_maximumPoints = 1000;
    std::unique_ptr<CTypedSignal<uint32_t>> m_scratch;
    CDzPulsListe m_pulses;
    CTrain m_outputTrain;
    CSignalieee32 m_output;
    float* m_write = nullptr;
    std::array<float, 4> m_sums{};
    int m_points = 0;
    bool m_active = false;
    int m_gearFrom = -1;
    int m_gearTo = -1;
    CSimpleDataPacket m_packet;
};
