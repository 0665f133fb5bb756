#pragma once
// The column configuration dialog of the customer query (template 219): per column of the
// result list a standard column, an additional-information key or the test modes, and whether
// it is hidden. OK writes the configuration (a standard or additional column without a choice
// stays as it was); Cancel leaves it.

#include "archive-presentation/PellionUiExport.h"

#include "dialog-toolkit/ui/Dialog3d.h"

#include "production-database/IdNamePairs.h"

#include <vector>

class CComboBox;
class CDravikColumnConfig;

class PELLIONUI_EXPORT CDravikColumnConfigDialog : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 219;
    static constexpr int kColumns = 8;
    // Ids of column i (0 to 7).
    static int StandardRadio(int i);
    static int AdditionalRadio(int i);
    static int ModesRadio(int i);
    static int StandardCombo(int i);
    static int AdditionalCombo(int i);
    static int HideCheck(int i);

    // The lists are not owned and must outlive the dialog; the configuration has 8 columns.
    CDravikColumnConfigDialog(const CIdNamePairList& standard, const CIdNamePairList& additional,
                              CDravikColumnConfig* config, CWnd* parent);
    ~CDravikColumnConfigDialog() override;

    int m_type[kColumns] = {};
    int m_hidden[kColumns] = {};

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnTypeClicked(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    void ShowConfig();
    void UpdateComboStates();
    CComboBox* Combo(int id);
    // The id of the chosen entry; -1 without a choice.
    long SelectedId(int id);
    void SelectId(int id, long value);

    const CIdNamePairList* m_standard;
    const CIdNamePairList* m_additional;
    CDravikColumnConfig* m_config;
};
