#pragma once
// The gear-shift plug-ins carry out flow-control code 14 "SGW/EGW": "SGW" names the gear shifted
// out of and the gear shifted into, "EGW" ends the shift, "Replay SGW/EGW" repeats a recorded
// shift code and "RGW" asks for the result of one side of a shift. The two gears become values
// packed into a shift code for the gear-shift state machine; at the final receipt of "EGW" the
// affected test steps end, the shift is judged from the errors at its two shift locations and
// "CC-SGW-EGW-Rückruf" tells the dialect. After every insert the shifting test step and the
// shift-force key instrument are set up in the messages sea.
//
// CCommandCenterPluginSgwEgw takes physical test-step names (with an optional key-parameter
// suffix after a '.') and evaluates every shift in one shifting test step.
// CCommandCenterPluginSgwEgwModeIds takes test-step names, the two sides being test steps of
// their own, and recodes replayed codes when the type asks for it. Main thread.

#include "command-centre/centre/CommandCenterPlugin.h"

#include "Dunmere/QtParamInstance.h"

#include "platform/core/CString.h"

class PLUVETENGINE_EXPORT CCommandCenterPluginSgwEgw : public CCommandCenterPlugin {
    DECLARE_DYNCREATE(CCommandCenterPluginSgwEgw)
public:
    // The data of "SGW" and "RGW": the two texts, alive during the flow-control call.
    struct ShiftTexts {
        CString out;
        CString in;
    };
    // The texts of the last "SGW", as the window shows them.
    struct LastShift {
        CString outName;
        CString outParameter;
        CString inName;
        CString inParameter;
    };

    CCommandCenterPluginSgwEgw();
    ~CCommandCenterPluginSgwEgw() override;

    void LookupParams(int mode) override;
    void OnInsertCompleted() override;
    bool OnCommand(int code, void const* data, wchar_t const* text, long* result) override;
    bool OnFinalReceipt(CControlSequencerCommand const& command) override;
    bool OnFirstReceipt(CControlSequencerCommand const& command) override;
    void OnPopupDialog() override;

    // The first shift location, in table order, of the value in that direction; -1 when none.
    int ShiftLocation(int value, bool in) const;
    // The replayed code with its values moved to the recoding test steps, when they are out of
    // the physical range.
    int Recode(int code) const;
    // 1 when the side the text names has no error at its shift location.
    int ShiftResult(CString text) const;

    bool ModeIdVariant() const { return m_modeIds; }
    bool RecodeOption() const { return m_recode; }
    int CurrentShiftingMode() const { return m_currentMode; }
    int KeyInstrument() const { return m_keyInstrument; }
    int KeyParamBase() const { return m_keyParamBase; }
    int OutValue() const { return m_outValue; }
    int InValue() const { return m_inValue; }
    int SeparateResults() const { return m_separateResults; }
    void SetSeparateResults(int separate) { m_separateResults = separate; }
    LastShift const& Last() const { return m_last; }
    // The messages of the next insert are warnings again, as at start.
    static void ResetFirstInsert();

protected:
    bool m_modeIds = false;

private:
    void ShiftStart(ShiftTexts texts);
    // The key-instrument parameter named by the suffix of `text` from its '.' on (cut off), else
    // the default parameter; -1 when the suffix names none.
    int SuffixParameter(CString& text, int fallback) const;
    void EndStep(int mode, int physOut, int physIn) const;
    void Message(int category, int style, CString const& text) const;
    void WriteShiftingMode() const;

    CQtParamInstance m_instance;
    int m_currentMode = -1;
    int m_defaultMode = -1;
    int m_outValue = -1;
    int m_inValue = -1;
    int m_keyInstrument = 5000;
    int m_keyParamBase = 5000;
    bool m_recode = false;
    int m_separateResults = 0;
    LastShift m_last;
};

class PLUVETENGINE_EXPORT CCommandCenterPluginSgwEgwModeIds : public CCommandCenterPluginSgwEgw {
    DECLARE_DYNCREATE(CCommandCenterPluginSgwEgwModeIds)
public:
    CCommandCenterPluginSgwEgwModeIds() { m_modeIds = true; }
};
