#pragma once
// The command edit dialog (dialog 183): the twelve texts of one report command in plain fields,
// and the command assistant (dialog 249) with its fourteen templates and the choice of a layout
// page and graphic module through the graphic-assignment dialog. Neither changes a report; the
// report editor writes the edited texts into the command.

#include "archive-presentation/PellionUiExport.h"
#include "archive-presentation/reports/RapportBefehl.h"
#include "archive-presentation/reports/RapportEditieren.h"

#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/XListCtrlT.h"

#include "platform/core/CString.h"
#include "platform/ui/ImageList.h"

#include <functional>
#include <vector>

class CDatenBox;
class CGraphikZuordnenDialog;
class CGraphMod;
class CModule;
class CRapportBefehlAssistent;

class PELLIONUI_EXPORT CRapportBefehlEditDialog : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 183;
    enum : int {
        IdKommando = 1175,
        IdObjekt = 1176,
        IdArg2 = 1177,
        IdArg3 = 1178,
        IdNum1 = 1179,
        IdNum2 = 1180,
        IdModus = 1120,
        IdKanal = 1121,
        IdLocation = 1122,
        IdInstrument = 1123,
        IdParameter = 1124,
        IdSensor = 1125,
        IdAssistent = 1198
    };
    // The field of each of the twelve texts, in the order of rapport::BefehlFelder.
    static constexpr int kFeldIds[12] = {IdKommando, IdObjekt, IdArg2,     IdArg3,       IdNum1,      IdNum2,
                                         IdModus,    IdKanal,  IdLocation, IdInstrument, IdParameter, IdSensor};

    explicit CRapportBefehlEditDialog(CWnd* eltern = nullptr);

    void BefehlLaden(CRapportBefehl const& befehl);
    void BefehlSchreiben(CRapportBefehl& befehl) const;
    void AssistentRufen();
    INT_PTR DoModal() override;

    CModule* layoutWurzel = nullptr;
    rapport::BefehlFelder texte;
    // Runs the assistant modally (tests replace it); the answer.
    std::function<INT_PTR(CRapportBefehlAssistent&)> assistentZeigen;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()
};

class PELLIONUI_EXPORT CRapportBefehlAssistent : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 249;
    enum : int {
        IdVorlagen = 1162,
        IdWaehlen = 1198,
        IdAuswahl = 1536
    };

    explicit CRapportBefehlAssistent(CWnd* eltern = nullptr);
    ~CRapportBefehlAssistent() override;

    void VorlagenFuellen();
    void GrafikmodulWaehlen();
    INT_PTR DoModal() override;
    void OnOK() override;

    CRapportBefehl befehl;
    CString layoutName;
    CString modulName;
    CString auswahlText;
    CModule* layoutWurzel = nullptr;
    bool deutsch = true;
    CXListCtrl vorlagen;
    CImageList bilder;
    // Runs the graphic-assignment dialog modally on the temporary box (tests replace it).
    std::function<INT_PTR(CGraphikZuordnenDialog&)> zuordnenZeigen;

    // The module of the box's assignment the user chose first (the assignments keep the order
    // they were made in); null without one.
    static CGraphMod* ErstesModul(CDatenBox const& box);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnVorlageDoppelklick(NMHDR* kopf, LRESULT* ergebnis);
    DECLARE_MESSAGE_MAP()
};
