#include "archive-presentation/data-boxes/DatenBoxInfo.h"

#include "archive/DatenReferenz.h"
#include "archive/GtrInfoStore.h"
#include "archive/MessungReferenz.h"

#include <cwchar>

IMPLEMENT_DYNAMIC(CDatenBoxInfo, CDatenBox)

namespace {

// The measurement's own text for an info subtype; null for subtypes the data page fills.
CString const* InfoBoxMessungsText(CMessungReferenz const& m, int untertyp) {
    switch (untertyp) {
    case 1: return &m.ZeitText();
    case 2: return &m.Seriennummer();
    case 3: return &m.TypName();
    case 4: return &m.BewertungText();
    case 5: return &m.PrfstdName();
    case 15: return &m.HerkunftText();
    case 30: return &m.MessArtText();
    case 44: return &m.BasTypName();
    case 46: return &m.TestPropsText();
    case 47: return &m.LinienName();
    default: return nullptr;
    }
}

// Info subtypes whose name is the parameter part of their keys.
bool InfoBoxNameIstParameter(int untertyp) {
    return (untertyp >= 32 && untertyp <= 36) || (untertyp >= 37 && untertyp <= 42) ||
           (untertyp >= 48 && untertyp <= 49);
}

}  // namespace

CDatenBoxInfo::CDatenBoxInfo() {
    typ = TypInfo;
    datenquellenArten = QuelleTextBox | QuelleKeysTextBox;
}

CDatenBoxInfo::~CDatenBoxInfo() = default;

void CDatenBoxInfo::Initialisieren(CMessungReferenzSammlung* sammlung, int typ, int untertyp) {
    CDatenBox::Initialisieren(sammlung, typ, untertyp);
    if (untertyp >= 2 && untertyp <= 6)
        datenquellenArten |= QuelleMehrfachwert;
    else if (untertyp == 33 || untertyp == 34)
        datenquellenArten |= QuelleKurven;
    else if (untertyp == 35)
        datenquellenArten |= QuelleKurven | QuelleArray;
}

void CDatenBoxInfo::SchluesselText(wchar_t* puffer) {
    CDatenBox::SchluesselText(puffer);
    if (untertyp != UntertypZusatzInfo)
        return;
    CString teil = L"_" + name;
    int const frei = SchluesselLaenge - 1 - static_cast<int>(std::wcslen(puffer));
    if (teil.GetLength() > frei)
        teil = teil.Left(frei);
    std::wcscat(puffer, teil.GetString());
}

CDatenReferenz* CDatenBoxInfo::NeueReferenz(CMessungReferenz* messung, uint64_t startImFile) {
    CDatenReferenz* referenz = CDatenBox::NeueReferenz(messung, startImFile);
    MessungsTextUebernehmen(referenz);
    return referenz;
}

void CDatenBoxInfo::MessungsTextUebernehmen(CDatenReferenz* referenz) const {
    if (referenz == nullptr || referenz->Messung() == nullptr)
        return;
    if (CString const* text = InfoBoxMessungsText(*referenz->Messung(), untertyp))
        referenz->TextWertSetzen(*text);
}

bool CDatenBoxInfo::HatDatenGeladen(bool rekursiv) {
    if (!rekursiv)
        return false;
    for (POSITION pos = unterboxen.GetHeadPosition(); pos != nullptr;)
        if (static_cast<CDatenBox*>(unterboxen.GetNext(pos))->HatDatenGeladen(true))
            return true;
    return false;
}

void CDatenBoxInfo::TextWertSetzen(CString const& text, CDatenReferenz* referenz) {
    if (referenz != nullptr)
        referenz->TextWertSetzen(text);
}

bool CDatenBoxInfo::ZusatzInfoUebernehmen(CGtrInfoStore const* speicher, CDatenReferenz* referenz) {
    CString wert;
    bool const bekannt = speicher != nullptr && speicher->ZusatzInfoZu(name.GetString(), wert);
    if (!bekannt)
        wert.Empty();
    if (referenz != nullptr)
        referenz->TextWertSetzen(wert);
    return bekannt;
}

bool CDatenBoxInfo::ZahlenWert(float& wert) const {
    if (zahlGueltig)
        wert = zahlenWert;
    return zahlGueltig;
}

bool CDatenBoxInfo::IstSystemInfo() const {
    return (!name.IsEmpty() && name[0] == L'{') || name == L"GeneralDbVersion" || name == L"CandidateDbVersion";
}

CDatenBox* CDatenBox::InfoBoxHolen(CString const& name, int untertyp) {
    for (POSITION position = unterboxen.GetHeadPosition(); position != nullptr;) {
        auto* box = static_cast<CDatenBox*>(unterboxen.GetNext(position));
        if (box->IstTyp(TypInfo, untertyp) && box->name == name)
            return box;
    }
    auto* neu = new CDatenBoxInfo;
    neu->Initialisieren(datenReferenzBox != nullptr ? datenReferenzBox->DieMRefSammlung() : nullptr, TypInfo, untertyp);
    neu->name = name;
    neu->texte = texte;
    neu->quinter = quinter;
    neu->datenQuinter = datenQuinter;
    if (InfoBoxNameIstParameter(untertyp)) {
        neu->quinter.Parameter(name);
        neu->datenQuinter.Parameter(name);
    }
    UnterboxEinfuegen(neu, Einfuegeposition(neu));
    if (wurzel != nullptr && wurzel->boxListe != nullptr)
        wurzel->boxListe->AddTail(neu);
    neu->inTabelle = false;
    return neu;
}
