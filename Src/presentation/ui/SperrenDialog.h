#pragma once
// CSperrenDialog: the write-protection settings (dialog 140). Four push-like buttons lock the
// layouts, rapports, window positions and wizard settings against saving; the engine decides
// which of them may change and which hint shows.

#include "presentation/engine/RevoraraduzoEngine.h"

#include "platform/ui/Dialog.h"
#include "platform/ui/MFCButton.h"

#include "presentation/RevoraraduzoUiExport.h"

class REVORARADUZOUI_EXPORT CSperrenDialog : public CDialogEx {
public:
    static constexpr UINT kTemplateId = 140;
    static constexpr int kLayouts = 1014;
    static constexpr int kRapports = 1015;
    static constexpr int kFensterpositionen = 1016;
    static constexpr int kAssistenten = 1017;
    static constexpr int kHinweis = 1028;
    // The buttons' icons: free, and pressed (locked).
    static constexpr UINT kSymbolFrei = 172;
    static constexpr UINT kSymbolGesperrt = 171;

    explicit CSperrenDialog(CRevoraraduzoEngine::SperrenAnsicht const& view, CWnd* parent = nullptr);

    // The lock states as the buttons show them (after OK: as the user left them).
    CRevoraraduzoEngine::Sperren const& Sperren() const { return m_view.sperren; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    bool Gedrueckt(int id);
    CRevoraraduzoEngine::SperrenAnsicht m_view;
    CMFCButton m_assistenten;
    CMFCButton m_rapports;
    CMFCButton m_fensterpositionen;
    CMFCButton m_layouts;
};
