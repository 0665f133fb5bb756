#pragma once
// "Zeile/Spalte erzeugen": the name of a new row or column of a text-box grid and of its cells,
// "NewGroup" at first.

#include "dialog-toolkit/ui/Dialog3d.h"

class CTextGridGruppeNeuDialog : public CDialog3d {
public:
    static constexpr unsigned int kTemplateId = 204;
    static constexpr int IdName = 1290;

    explicit CTextGridGruppeNeuDialog(CWnd* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;

    CString m_name = L"NewGroup";
};
