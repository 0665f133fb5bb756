#pragma once
// "Gruppen" (dialog 3003): the window of the measurement groups over the engine's groups
// (CGtrArPrGruppen), with the order buttons and their delayed re-sort (timer 43, 600 ms), and the
// group dialog "Gruppen-Eigenschaften" (dialog 204) with its colour lists.

#include "archive-presentation/PellionUiExport.h"

#include "archive-presentation/measurement-list/GtrArPrGruppen.h"

#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/PropertySheet3d.h"
#include "dialog-toolkit/ui/XListCtrlT.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ToolTip.h"

class CGtrArchivPresent;

class PELLIONUI_EXPORT CMessungGruppeDialog : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 204;
    enum : int {
        IdName = 1052,
        IdFarbe = 1260,
        IdFarbIndex = 1256,
        IdGrenze = 1261,
        IdGrenzIndex = 1257,
        IdAnzahl = 1266,
        IdBeibehalten = 1556
    };
    CMessungGruppeDialog(CGtrArPrGruppen& page, CGtrArPrGruppen::DialogWerte& values);
    BOOL OnInitDialog() override;
    void OnOK() override;

    CComboBox farben;
    CComboBox grenzen;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
    void OnMeasureItem(int id, LPMEASUREITEMSTRUCT item);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    CGtrArPrGruppen& m_seite;
    CGtrArPrGruppen::DialogWerte& m_werte;
    int m_beibehalten = 1;
};

class PELLIONUI_EXPORT CGtrArPrGruppenSeite : public CPropertyPage3d {
public:
    static constexpr UINT kTemplateId = 3003;
    static constexpr UINT_PTR kTimer = 43;
    static constexpr UINT kTimerMs = 600;
    enum : int {
        IdListe = 1024,
        IdVor = 1171,
        IdZurueck = 1172,
        IdNeu = 1114,
        IdLeeren = 1268,
        IdVergessen = 1258,
        IdAusblenden = 1515,
        IdUebersteuert = 1440,
        IdExklusiv = 1257,
        IdOptionen = 1557,
        IdHinweis = 1562
    };
    // Context menu 208 and its commands (merge: 32771 for the first pooled group, up to twelve).
    static constexpr UINT kMenueId = 208;
    enum : UINT {
        MenueEigenschaften = 32804,
        MenueVereinigen = 32771,
        MenueLeeren = 32809,
        MenueMarkieren = 32806,
        MenueEntmarkieren = 32808,
        MenueAusblenden = 32805,
        MenueEinblenden = 32807,
        MenueExport = 32811
    };
    explicit CGtrArPrGruppenSeite(CGtrArchivPresent& module);
    ~CGtrArPrGruppenSeite() override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    void ListeAuffuellen();
    // The row of the group selected; -1 when no row holds it.
    int GruppeSelektieren(CMessungGruppe const* group);
    CMessungGruppe* Selektierte() const;
    // "vor" (true) or "zurück" on the selected group.
    void Verschieben(bool forward);
    bool TimerLaeuft() const { return m_timer != 0; }
    bool HinweisSichtbar();
    // The hide button: icon and tick of a hidden (true) or visible group.
    void AusblendKnopfZeigen(bool verborgen);
    CToolTipCtrl& Tips() { return m_tips; }
    // The page's small images (bitmap 197).
    CImageList& Bilder() { return m_bilder; }
    // The context menu at the screen point (the merge submenu filled), then the chosen command.
    void KontextMenue(CPoint point);
    // A command of the context menu on the selected group.
    void MenueBefehl(UINT id);
    // "Listen-Export...": the HTML list of the group into a file asked for.
    void ListenExport(CMessungGruppe* group);

    CXListCtrlT<CMessungGruppe> liste;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    CGtrArPrGruppen& Gruppen();
    CGtrArchivPresent& m_module;
    bool m_auswahlVerbunden = false;
    UINT_PTR m_timer = 0;
    CImageList m_bilder;
    CToolTipCtrl m_tips;
};
