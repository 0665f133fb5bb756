#pragma once
// The test-step selection dialog: the steps (modes) of the loaded type in a large-print combo
// box with an always-open list and type-ahead completion. It also keeps the current step for the
// main window, which steps forward and backward through it without showing it. Main thread only.

#include "platform/core/CString.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/GdiClasses.h"

#include <array>
#include <functional>
#include <map>
#include <vector>
#include "main-application/SonvaraMainExport.h"

class SONVARAMAIN_EXPORT CSelectTestStepDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 316;
    static constexpr int kComboId = 1003;
    // Step number to step name, ascending.
    using ModeTable = std::map<int, CString>;

    // What typing into the edit field does.
    struct TypeAhead {
        enum class Kind {
            Refused,    // no entry begins with the text: the previous text comes back
            Selected,   // exactly one entry begins with it
            Completed,  // several do and share the next character: one more character
            Open        // several do and differ: nothing happens
        };
        Kind kind = Kind::Open;
        int entry = -1;
        CString text;
    };

    explicit CSelectTestStepDlg(CWnd* parent = nullptr);

    bool StepNext() { return Step(true); }
    bool StepPrevious() { return Step(false); }

    static TypeAhead Complete(const std::vector<CString>& entries, const CString& typed, const CString& previous,
                              bool completionOn);
    // Cell height of the combo's font for a number of entries.
    static int FontHeightFor(int entries);
    // Moves number and name to the next (previous) step with wrap-around; a number below 1
    // takes the first (last) step. False for an empty table or an unknown number.
    static bool Step(const ModeTable& modes, bool forward, int& number, CString& name);

    // The mode table of the parameter instance by default; tests give their own.
    void SetModeSource(std::function<ModeTable()> source) { m_modeSource = std::move(source); }

    CString m_stepName;
    int m_stepNumber = -1;

    // Delete and Backspace switch completion off, every other key on.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CComboBox& Combo() { return m_combo; }
    int FontIndex() const { return m_fontIndex; }
    bool CompletionOn() const { return m_completion; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSelChange();
    void OnEditChange();
    DECLARE_MESSAGE_MAP()

private:
    bool Step(bool forward);
    void FillCombo();
    ModeTable Modes() const;

    bool m_completion = true;
    std::array<CFont, 3> m_fonts;
    int m_fontIndex = 0;
    CComboBox m_combo;
    CString m_comboText;
    std::function<ModeTable()> m_modeSource;
};
