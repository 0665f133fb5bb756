#pragma once
// "Extraktion erstellen" (dialog 259): the extraction of a limit-curve box over all test states,
// with the kind ("Werte", "Grenzabstand", "MW-Abstand") and the order marks. OK builds it.

#include "archive-presentation/PellionUiExport.h"

#include "dialog-toolkit/ui/Dialog3d.h"

#include "platform/core/CString.h"

class CDatenBox;

class PELLIONUI_EXPORT CDatenExtrakionsAssistent : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 259;
    enum : int {
        IdTitel = 1578,
        IdWerte = 1579,
        IdGrenzabstand = 1580,
        IdMwAbstand = 1581,
        IdOrdnungsmarken = 1582,
        IdTitelLabel = 1583,
        IdGruppe = 1584
    };

    explicit CDatenExtrakionsAssistent(CWnd* parent = nullptr);

    // Keeps the box (not owned) and shows its path name as the title.
    void BoxSetzen(CDatenBox* box);
    // The extraction with the kind and order marks set; nothing for a box of another type.
    void ExtraktionBilden();

    CDatenBox* box = nullptr;
    CString titel;
    // 0 values, 1 distance to the limit, 2 distance to the mean.
    int art = 1;
    // 1 on.
    int ordnungsMarken = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};
