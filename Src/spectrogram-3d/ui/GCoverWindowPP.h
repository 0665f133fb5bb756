#pragma once
// CGCoverWindowPP, the "Hüllenfenster" page of a cover: bound to the parent module's place and
// size, and the mirage switch. Apply hands both to the module and writes its settings.

#include "spectrogram-3d/TrivoltExport.h"

#include "dialog-toolkit/ui/PropertySheet3d.h"

class CGCoverWindow;

class TRIVOLT_EXPORT CGCoverWindowPP : public CPropertyPage3d {
public:
    static constexpr unsigned int kTemplateId = 193;
    static constexpr int IdAttach = 1226;
    static constexpr int IdMirage = 1010;

    explicit CGCoverWindowPP(CGCoverWindow& module);
    void Fill();
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnApply() override;

private:
    CGCoverWindow& m_module;
    int m_attach = 1, m_mirage = 0;
};
