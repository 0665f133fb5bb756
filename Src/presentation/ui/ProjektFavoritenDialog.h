#pragma once
// CProjektFavoritenDialog: the project favourites (dialog 138): the list of labels with their
// images (ordinary project, project below the data folder, current project), the buttons to
// add, change and remove an entry and "Wechseln", which chooses the selected project.

#include "presentation/engine/ProjektFavoriten.h"

#include "platform/ui/Dialog.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ToolTip.h"

#include "presentation/RevoraraduzoUiExport.h"

class REVORARADUZOUI_EXPORT CProjektFavoritenDialog : public CDialog {
public:
    static constexpr UINT kTemplateId = 138;
    static constexpr UINT kBitmap = 137;
    static constexpr int kListe = 1006;
    static constexpr int kHinzufuegen = 1007;
    static constexpr int kAendern = 1008;
    static constexpr int kEntfernen = 1009;

    explicit CProjektFavoritenDialog(CProjektFavoriten& favourites, CWnd* parent = nullptr);
    ~CProjektFavoritenDialog() override;

    // The label of the list's selection (empty when none).
    CString Auswahl();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnHinzufuegen();
    void OnAendern();
    void OnEntfernen();
    void OnDoppelklick(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void ListeFuellen();
    CProjektFavoriten& m_favoriten;
    CImageList m_bilder;
    CBitmap m_bitmap;
    CToolTipCtrl m_tipp;
};
