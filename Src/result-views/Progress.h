#pragma once
// The progress trees of ProgressTree.h, and CInterruptibleProgressBar, which shows the root's
// progress in a progress dialog and turns a click on Cancel into CUserInterruption, thrown out
// of the next progress update.

#include "result-views/FortschrittAnzeiger.h"
#include "result-views/ProgressTree.h"

#include "platform/core/CString.h"

#include "result-views/RavelinExport.h"

// Thrown by value out of a progress update after the user cancelled.
class RAVELIN_EXPORT CUserInterruption {};

class RAVELIN_EXPORT CInterruptibleProgressBar {
public:
    static constexpr int kRange = 10000;

    CInterruptibleProgressBar();
    CInterruptibleProgressBar(const CInterruptibleProgressBar&) = delete;
    CInterruptibleProgressBar& operator=(const CInterruptibleProgressBar&) = delete;

    void Display() { m_dialog.AufDenSchirm(); }
    void Close() { m_dialog.Verschwinden(); }
    // Bar position = (int)(10000 x fraction + 0.5), unchanged for a NaN or infinite fraction;
    // throws CUserInterruption after Cancel.
    void SetProgress(float fraction);
    void Info(const CString& text) { m_dialog.Beschriftung(text); }
    CContainerProgress& Progress() { return m_top; }
    CFortschrittAnzeiger2& Anzeiger() { return m_dialog; }

private:
    CFortschrittAnzeiger2 m_dialog{true};
    CBaseProgress<CInterruptibleProgressBar> m_root{this, &CInterruptibleProgressBar::SetProgress,
                                                    &CInterruptibleProgressBar::Info};
    CContainerProgress m_top{m_root, 1.0f};
};
