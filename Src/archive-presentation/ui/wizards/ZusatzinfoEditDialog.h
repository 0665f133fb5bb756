#pragma once
// "\"Weitere Informationen\" bearbeiten" (dialog 191): the additional information of an archive's
// information store, changed in place (no text longer than its room) or for an archive copy
// (any entry added, changed or deleted). The caller reads the store from the archive, runs the
// dialog and, after OK with `modified`, writes it back as `mode` says (0 in place, 1 copy).
// PellionUi installs it as the presentation's editor of additional information.

#include "archive-presentation/PellionUiExport.h"

#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include "platform/core/CString.h"
#include "platform/core/List.h"
#include "platform/ui/ImageList.h"

class CGtrInfoStore;

class PELLIONUI_EXPORT CZusatzinfoEditDialog : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 191;
    // Characters a name or a text keeps in the list.
    static constexpr int MaxLaenge = 199;
    enum : int {
        IdInPlace = 1207,
        IdKopie = 1208,
        IdListe = 1209,
        IdName = 1210,
        IdWert = 1211,
        IdModus = 1559,
        IdNeu = 1198,
        IdNeuerName = 1411,
        IdLoeschen = 1212
    };
    // The entries' images: unchanged, changed or new.
    enum : int {
        BildUnveraendert = 0,
        BildGeaendert = 2
    };

    explicit CZusatzinfoEditDialog(CWnd* parent);
    ~CZusatzinfoEditDialog() override;

    bool modified = false;
    bool nurKopie = false;
    CGtrInfoStore* info = nullptr;
    CStringList geloeschte;
    CString name;
    CString wert;
    int modus = 0;
    CString neuerName;
    CXListCtrl liste;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnListeGeklickt(NMHDR* kopf, LRESULT* ergebnis);
    void OnModus();
    void OnWertGeaendert();
    void OnNeu();
    void OnLoeschen();
    DECLARE_MESSAGE_MAP()

private:
    void NurKopieErzwingen();

    CImageList m_bilder;
    bool m_fuellen = false;
};
