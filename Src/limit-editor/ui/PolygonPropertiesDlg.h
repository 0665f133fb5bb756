#pragma once
// The polygon properties window (dialog 317), modeless: the current polygon's headline, where it
// is used, and a name to rename it to. Its texts follow the document's current polygon also
// while the window is closed; OK renames when asked and closes, unless the document refused the
// name. Resizable, and partly transparent while inactive. Main thread only.

#include "limit-editor/PolygonProperties.h"

#include "dialog-toolkit/ui/Dialog3d.h"

#include "limit-editor/ui/KestrimUiExport.h"

class CKestrimDoc;

class KESTRIMUI_EXPORT CPolygonPropertiesDialog : public CDialog3d {
public:
    enum : UINT {
        IDD = 317,
        IdHeadline = 1014,
        IdUsedForLabel = 1043,
        IdUsage = 1042,
        IdChangeGroup = 1046,
        IdRenameLabel = 1047,
        IdRename = 1045
    };
    // The alpha of the window while another one is active.
    static constexpr BYTE kInactiveAlpha = 180;

    explicit CPolygonPropertiesDialog(CKestrimDoc& document);

    // Brought to the top when shown, else made and shown.
    void ShowDialog(CWnd* parent = nullptr);
    void HideDialog();
    void SetPolygon(int id);
    bool Shown() const { return m_shown; }
    const CPolygonProperties& Texts() const { return m_texts; }

    void OnOK() override;
    void OnCancel() override;

protected:
    BOOL OnInitDialog() override;

private:
    void ShowTexts();

    bool m_shown = false;
    CPolygonProperties m_texts;
};
