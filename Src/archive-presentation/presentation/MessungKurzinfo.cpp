/*
 * Collects displayable facts about a single measurement from two independent sources. One function
 * borrows a reader from the module, opens the measurement's archive, extracts the one chunk at the
 * measurement's start position and picks a text from the stores that this filled. The other walks
 * two levels of the data tree and needs no file.
 */
#include "archive-presentation/presentation/MessungKurzinfo.h"

#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"

#include "archive/DatenReferenz.h"
#include "archive/GtrChunkInfo.h"
#include "archive/GtrExtraktor.h"
#include "archive/GtrReportStore.h"
#include "archive/MessungReferenz.h"
#include "archive/ReportStore.h"
#include "archive/StoreModule.h"
#include "archive/ValMonStore.h"

#include "platform/core/CodePage.h"
#include "Bellcove/PrWin.h"

#include <initializer_list>

namespace pellion {

CString KurzinfoBerichtLesen(CGtrArchivPresent& owner, CMessungReferenz const* measurement) {
    CString datei;
    if (measurement == nullptr || !owner.ArchivNamenNennen(measurement, datei))
        return CString();
    CGtrExtraktor& leser = *owner.Extraktor2();
    // The reader belongs to the module and outlives this call, so its former throw setting is kept
    // here and put back at the end.
    bool const vorher = leser.ExceptionsWerfen(false);
    CString text;
    try {
        if (leser.ArchivOeffnen(datei, nullptr)) {
            CGtrChunkInfo eintrag;
            // The start position in the file is what tells the reader which test to extract.
            eintrag.m_startInFile = measurement->StartImFile();
            leser.KurvendatenSollenGelesenWerden(false, false);
            if (CGtrValMonStore* verlauf = leser.ValMonChunk())
                verlauf->SpektrenAuslesen(0);
            // A store the test has no chunk for keeps what an earlier test left in it.
            for (CStoreModule* store :
                 std::initializer_list<CStoreModule*>{leser.ReportChunkDpm(), leser.ReportStore()})
                if (store != nullptr)
                    store->ResetContent();
            bool const gelesen = leser.ChunkExtrahieren(&eintrag);
            if (gelesen) {
                auto const* bericht = leser.ReportChunkDpm();
                auto const* store = leser.ReportStore();
                if (bericht != nullptr && bericht->HasData())
                    text = CString(platform::Cp1252ToWide(bericht->KurzBericht()).c_str());
                else if (store != nullptr && store->HasData())
                    text = store->Berichtstext();
            }
        }
    } catch (CStorageException const& failure) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"%s [%s]\n", failure.m_message.GetString(),
                      failure.m_origin.GetString());
        text.Empty();
    }
    // Reached after a failed opening and after a caught storage exception too, so the shared
    // reader does not keep this archive open.
    leser.ArchivSchliessen();
    leser.ExceptionsWerfen(vorher);
    return text;
}

std::vector<KurzinfoZeile> KurzinfoZeilenSammeln(CDatenBox const* root, CMessungReferenz const* measurement) {
    std::vector<KurzinfoZeile> zeilen;
    if (root == nullptr)
        return zeilen;
    auto zeileAnfuegen = [&zeilen, measurement](CDatenBox const& box) {
        // A box without a reference for this measurement adds no line, so the result can be
        // shorter than the number of boxes.
        if (CDatenReferenz const* referenz = box.DRefZurMessung(measurement))
            zeilen.push_back({box.name, referenz->TextWert()});
    };
    // The group is only remembered in the first pass and read afterwards, so its lines follow the
    // direct ones wherever it stands. With two boxes of subtype 17 the later one replaces the
    // earlier. An information box that has this subtype counts as information, because its type is
    // tested first.
    CDatenBox const* weitere = nullptr;
    for (POSITION p = root->unterboxen.GetHeadPosition(); p != nullptr;) {
        auto const* box = static_cast<CDatenBox const*>(root->unterboxen.GetNext(p));
        if (box->typ == CDatenBox::TypInfo)
            zeileAnfuegen(*box);
        else if (box->untertyp == 17)
            weitere = box;
    }
    if (weitere != nullptr)
        for (POSITION p = weitere->unterboxen.GetHeadPosition(); p != nullptr;) {
            auto const* box = static_cast<CDatenBox const*>(weitere->unterboxen.GetNext(p));
            if (box->typ == CDatenBox::TypInfo)
                zeileAnfuegen(*box);
        }
    return zeilen;
}

}  // namespace pellion
