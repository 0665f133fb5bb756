/*
 * Forwards the three buttons of a property page to the database page object, one call per button.
 * The window keeps no state of its own beyond the reference to that object, which has to outlive
 * it.
 */
#include "archive-presentation/ui/database/GtrArPrSQLSeite.h"

#include "archive-presentation/database/DatenbankSeite.h"
#include "archive-presentation/ui/PellionUiLibrary.h"

#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

namespace {

using SQ = CGtrArPrSQLSeite;
constexpr DWORD kSqKnopf = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
// Used twice, as the caption in the template and as the title given to the base class, so both
// show the same text.
constexpr UINT kSqTitel = 13760;

// DS_CONTROL makes the page work as a child of the sheet's dialog, so the Tab key moves between
// its buttons and those of the sheet.
const DialogTemplate kSqVorlage{WS_CHILD | DS_CONTROL,
                                0,
                                0,
                                0,
                                300,
                                172,
                                MAKEINTRESOURCEW(kSqTitel),
                                nullptr,
                                0,
                                {
                                    {WC_BUTTON, SQ::IdAbfrage, MAKEINTRESOURCEW(13761), kSqKnopf, 7, 7, 180, 16},
                                    {WC_BUTTON, SQ::IdVerbindung, MAKEINTRESOURCEW(13762), kSqKnopf, 7, 28, 180, 16},
                                    {WC_BUTTON, SQ::IdVerzeichnisse, MAKEINTRESOURCEW(13763), kSqKnopf, 7, 49, 180, 16},
                                }};
// Defined after kSqVorlage because it needs the template already initialised.
const platform::ui::DialogTemplateRegistration g_sqVorlage(SQ::kTemplateId, kSqVorlage);

}  // namespace

BEGIN_MESSAGE_MAP(CGtrArPrSQLSeite, CPropertyPage3d)
ON_BN_CLICKED(IdAbfrage, OnAbfrage)
ON_BN_CLICKED(IdVerbindung, OnVerbindung)
ON_BN_CLICKED(IdVerzeichnisse, OnVerzeichnisse)
END_MESSAGE_MAP()

CGtrArPrSQLSeite::CGtrArPrSQLSeite(CGtrArPrSQL& seite)
    : CPropertyPage3d(PellionUiDLL, kTemplateId, kSqTitel), m_seite(seite) {}

CGtrArPrSQLSeite::~CGtrArPrSQLSeite() = default;

void CGtrArPrSQLSeite::OnAbfrage() { m_seite.AbfrageDialogOeffnen(); }
void CGtrArPrSQLSeite::OnVerbindung() { m_seite.DatenbankVerbindungWaehlen(); }
void CGtrArPrSQLSeite::OnVerzeichnisse() { m_seite.ArchivVerzeichnisseOrganisieren(); }
