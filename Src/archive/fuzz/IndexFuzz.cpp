// The archive index assistant and the curve packages on any file: every test whose names are
// unknown is assigned ids by the dialogs; the curves and the first spectrogram are loaded and the
// packages of every box are read. Whatever the index holds belongs to an indexed measurement, and
// nothing is loaded that the index does not hold. The content manager's index is the same with
// and without its quick walk over the end spectra.
#include "archive/ArchivIndexAssistent.h"
#include "archive/ArchivInhaltsManager.h"
#include "archive/ArchivKurvenPakete.h"
#include "archive/AssignDialogs.h"
#include "archive/ClavisZuordnung.h"
#include "archive/MessungReferenz.h"

#include "CairnelTestSupport.h"

#include "Sibrant/VisData3dObject.h"
#include "Sibrant/VisDataItemCollection.h"

#include "platform/core/fuzz/FuzzSupport.h"

namespace {

// Assigns id 1 to every unknown part, type and bench.
class IndexFuzzDialogs : public cairnel::AssignDialogs {
public:
    int AssignClavis(CClavisZuordnung& assignment) override {
        for (unsigned i = 0; i < 6; ++i)
            if (assignment.Clavis()[i] == -1)
                assignment.Clavis()[i] = 1;
        return 1;
    }
    int AssignTypeBench(CArchivIdNameService&, cairnel::TypBankZuordnung& choice) override {
        choice.typeId = 1;
        choice.benchId = 1;
        return 1;
    }
    int ShowManager(CArchivIdNameService&) override { return 2; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1024 * 1024)
        return 0;
    static IndexFuzzDialogs dialogs;
    cairnel::RegisterAssignDialogs(&dialogs);
    const std::filesystem::path path = fuzz::WriteFile("index.mzq", data, size);
    const CString name(path.c_str());

    CArchivIndexAssistent assistant;
    const bool indexed = assistant.ArchivIndizieren(name);
    FUZZ_CHECK(indexed == (assistant.AnzahlMessungen() > 0));
    for (auto const& [key, entry] : assistant.ArchivIndex()) {
        FUZZ_CHECK(assistant.MessungenVerzeichnis().count(entry.measurement) == 1);
        FUZZ_CHECK(entry.dataType >= 4 && entry.dataType <= 6);
    }
    assistant.LadeFilterSetzen(QIdx8(), 0);
    CVisDataPolygonCollection polygons, limitPolygons;
    CVisDataVectorCollection vectors, limitVectors;
    const unsigned loaded = assistant.MesskurvenLaden(polygons, limitPolygons, vectors, limitVectors);
    FUZZ_CHECK(loaded <= assistant.ArchivIndex().size());
    FUZZ_CHECK(vectors.Count() + polygons.Count() <= loaded);
    CVisDataGrid grid;
    FUZZ_CHECK(assistant.SpektrogrammLaden(grid) <= 1);
    assistant.ArchivVergessen(assistant.ArchivId(name));
    FUZZ_CHECK(assistant.ArchivIndex().empty() && assistant.AnzahlMessungen() == 0);

    CMessungReferenzSammlung collection, fullCollection;
    CArchivInhaltsManager manager(collection, false), full(fullCollection, false);
    full.SchnellwegNutzen(false);
    FUZZ_CHECK(manager.ArchivIndizieren(name) == full.ArchivIndizieren(name));
    FUZZ_CHECK(cairnel_test::IndexText(collection) == cairnel_test::IndexText(fullCollection));
    CArchivKurvenContainer container;
    CDatenReferenzBoxContainer& boxes = collection.DRefBoxenContainer();
    for (unsigned i = 0; i < boxes.Anzahl(); ++i)
        container.LiefereListeZu(boxes.Box(i))->DRefPaketAbgleich(false);
    for (unsigned i = 0; i < container.NListen(); ++i) {
        CArchivKurvenListe const* list = container.Liste(i);
        FUZZ_CHECK(unsigned(list->PaketListe().GetCount()) == list->DieDRefBox()->Anzahl());
    }
    cairnel::RegisterAssignDialogs(nullptr);
    return 0;
}
