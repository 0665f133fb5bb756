// The font combo box over Qt's font database.

#include "platform/ui/FontComboBox.h"

#include "platform/ui/internal/Peer.h"
#include "platform/ui/internal/QtPeer.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>

// Fills a combo box with the installed scalable font families and maps a requested name to an
// entry. Setup must run first, since SelectFont looks names up in the list it made and gives up on
// an empty one.
IMPLEMENT_DYNAMIC(CMFCFontComboBox, CComboBox)

BOOL CMFCFontComboBox::Setup() {
    auto* combo = qobject_cast<QComboBox*>(platform::ui::WidgetOf(m_hWnd));
    if (combo == nullptr)
        return FALSE;
    ResetContent();
    QStringList families;
    for (const QString& family : QFontDatabase::families())
        if (QFontDatabase::isScalable(family) && !QFontDatabase::isPrivateFamily(family))
            families << family;
    families.sort(Qt::CaseInsensitive);
    families.removeDuplicates();
    for (const QString& family : families) {
        // Index -1 appends, so the sorted order stands, and the returned index tells which row
        // gets its own font.
        const int index = InsertString(-1, platform::ui::FromQString(family));
        if (index >= 0)
            combo->setItemData(index, QFont(family), Qt::FontRole);
    }
    return GetCount() > 0 ? TRUE : FALSE;
}

BOOL CMFCFontComboBox::SelectFont(LPCTSTR name) {
    if (GetCount() <= 0)
        return FALSE;
    const int found = FindStringExact(-1, name);
    if (found >= 0) {
        SetCurSel(found);
        return TRUE;
    }
    // The name is not listed, so the search is tried again with the family Qt resolves it to;
    // failing that, entry 0 is taken.
    const int substitute = FindStringExact(-1, SubstituteFamily(name));
    SetCurSel(substitute >= 0 ? substitute : 0);
    return FALSE;
}

CString CMFCFontComboBox::GetSelFontName() const {
    const int selected = GetCurSel();
    CString name;
    if (selected >= 0)
        GetLBText(selected, name);
    return name;
}

CString CMFCFontComboBox::SubstituteFamily(LPCTSTR name) {
    const QFont font(platform::ui::ToQString(name));
    return platform::ui::FromQString(QFontInfo(font).family());
}
