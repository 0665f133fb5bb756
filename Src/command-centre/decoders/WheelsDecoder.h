#pragma once
// CWheelsDecoder, a dialect of the line decoder for rolling benches that mark the dented tooth of
// a rejected gear: "ToothMarker" (and the named command "Teeth") answer the tooth position to
// mark for a test step, from the PeakCog value and the wheel's tooth count; the marking test
// step starts a marking rotation whose end gives the dented tooth's angle from the zero pulse;
// "WheelResult" grades the result of one or two wheels by severity. Main thread.

#include "command-centre/decoders/VyrDecoderPlugin.h"

#include "module-framework/CommandDispatcher.h"

#include "platform/core/CString.h"

#include "command-centre/PluvetEngineExport.h"

class PLUVETENGINE_EXPORT CWheelsDecoder : public CVyrDecoderPlugin, public CCommandDispatcherClient {
    DECLARE_DYNCREATE(CWheelsDecoder)
public:
    static constexpr int kPeakCog = 1100;
    static constexpr int kNoMark = 255;
    static constexpr int kRevolution = 3600000;

    // The marking parameters of the settings window ("AbrollMarkPars", "AbrollSeverities").
    struct MarkParameters {
        int zInAnalysisDirection = 1;
        int sInAnalysisDirection = 1;
        int zCorrection = 0;
        int sCorrection = 0;
        int reworkLimit = 3;
        int notOkLimit = 7;
    };

    CWheelsDecoder();
    ~CWheelsDecoder() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    int DecodeCommand(CString const& command, CString const& arguments) override;

    long OnSetNormalMode(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnTeeth(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnWheelResult(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    // Data: two floats, the zero pulse's revolution r and angle z.
    long OnRotationDone(unsigned long number, void const* data, wchar_t const* text, void const* userData);

    // The position to mark for n (test step n - 1; 200: the current one); kNoMark on error.
    int ToothMark(int n, int* teeth = nullptr);
    // The position from tooth and tooth count by direction flag and correction (percent of a
    // revolution); `reversed` tells whether the count ran backwards.
    static int MarkPosition(double tooth, double teeth, bool inAnalysisDirection, int correction, bool& reversed);
    // 1 passed, 6 no result yet or system fault, by severity for a failure; 0 otherwise.
    int WheelCode(int result, int severity) const;

    MarkParameters& Parameters() { return m_marks; }
    // Reads (1), writes (2) the window's settings; a correction outside -100 to 100 is refused.
    bool LookupMarkParameters(int mode);
    bool Marking() const { return m_marking; }
    void SetShaftLocations(int first, int second) { m_locations[0] = first, m_locations[1] = second; }

private:
    long Flow(unsigned long code, wchar_t const* text);
    CString ModeName(int mode);

    wchar_t m_directionChar = L'S';
    int m_directionIndex = 0;
    CString m_markingStep = L"Mark";
    CString m_rotationDone;
    CString m_positionCommand;
    int m_locations[2] = {-1, -1};
    bool m_marking = false;
    int m_currentStep = 0;
    MarkParameters m_marks;
};
