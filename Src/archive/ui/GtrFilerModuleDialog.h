#pragma once
// The archive gluing module with its dialog: answers the archive post-processing step set in its
// settings, "DieseMessungKleben" and "KlebevorgangRückgängig", and edits its settings. Main thread
// for the dialog; the command handlers run on the sender's thread, one at a time.

#include "archive/GtrFiler.h"

#include "module-framework/ui/DialogModule.h"

#include "platform/ui/EditBrowse.h"
#include "platform/ui/SpinButtonCtrl.h"

#include <memory>

#include "archive/CairnelUiExport.h"

class CFortschrittAnzeiger;

class CAIRNELUI_EXPORT CGtrFilerModuleDialog : public CModuleDialog, public CGtrFiler {
    DECLARE_DYNCREATE(CGtrFilerModuleDialog)
public:
    static constexpr UINT kTemplateId = 155;
    // The dialog's window icon, of this library.
    static constexpr UINT kIconId = 156;
    enum : UINT {
        IdActive = 1010,
        IdTargetDir = 1061,
        IdBaseName = 1062,
        IdLastFile = 1064,
        IdGluedTo = 1053,
        IdManual = 1063,
        IdPopups = 1065,
        IdMaxSize = 1068,
        IdOnlyMove = 1113,
        IdStep = 1118,
        IdStepSpin = 1135,
        IdKeepOriginals = 1134,
        IdVerbose = 1136,
        IdByWeek = 1057
    };
    static constexpr UINT kSortingIds[] = {1057, 1058, 1066, 1059, 1060, 1067, 1069, 1070, 1071};

    CGtrFilerModuleDialog();
    ~CGtrFilerModuleDialog() override;

    void Create(CModule* module) override;
    void OpenDialog() override;
    void OnSpecialCreate() override;
    void OnSpecialShutdown() override;

    // Reads (1) or writes (2) the settings.
    void Informieren(int mode);
    void ControlsAnpassen();
    // Manual gluing of a folder or of one archive.
    void OnZuFuss();
    unsigned RegisteredStep() const { return m_registeredStep; }

    long Datenverarbeitung_CD(unsigned long code, void const* data, wchar_t const* text, void const* user);
    long DieseMessungKleben_Cmd(unsigned long code, void const* data, wchar_t const* text, void const* user);
    long Rueckgaengig_Cmd(unsigned long code, void const* data, wchar_t const* text, void const* user);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void AnzeigeAktualisieren() override;
    void FortschrittStart(int range) override;
    void FortschrittSetzen(int position) override;
    void FortschrittEnde() override;

private:
    void ControlsAnAus(UINT const* ids, int enable);

    CMFCEditBrowseCtrl m_targetEdit;
    CSpinButtonCtrl m_stepSpin;
    std::unique_ptr<CFortschrittAnzeiger> m_progress;
    unsigned m_registeredStep = 2;
    unsigned m_editedStep = 2;
    int m_sorting = 0;
};
