/*
 * Cuts the base class's data and limit arrays at one X and one Z position, enters the resulting
 * curves into two other plot modules and writes the value where the cuts cross into a text box.
 * The dialog and the SetZSection command both end in NeueSchnitte, which withdraws the old curves,
 * cuts again, updates the text and saves the settings. The plots work with section objects that
 * belong to this module or to the arrays, so a plot's sources are cancelled before those objects
 * are reset. Informieren both reads and writes the settings and stores the partner modules as
 * position codes instead of pointers.
 */
#include "spectrogram-3d/ui/GArraySectionExporter.h"

#include "spectrogram-3d/ui/GArrayVisualizerPP.h"
#include "spectrogram-3d/ui/TrivoltLibrary.h"

#include "graphic-modules/GSigCurvePlot.h"
#include "graphic-modules/GTextBox.h"
#include "graphic-modules/SettingsLookup.h"

#include "Sibrant/SigCurveArray.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNCREATE(CGArraySectionExporter, CGArrayManager)

namespace {

// Key() turns these into the names of three entries: the partner modules, their four automatic
// flags, and the two positions with the row.
wchar_t const* const kExterneKey = L"-Externe";
wchar_t const* const kAutosetKey = L"-ExterneAutoset";
wchar_t const* const kSchnitteKey = L"-Schnitte";

}  // namespace

CGArraySectionExporter::CGArraySectionExporter() { SetSpecialMenuTextIDS(trivolt_text::ExternalSections); }

CGArraySectionExporter::~CGArraySectionExporter() = default;

void CGArraySectionExporter::PreDestroy() {
    // The plots must not keep pointers to the sections this module frees.
    if (m_firstPlot != nullptr && Valid(m_firstPlot))
        CancelSections(m_firstPlot, kDataX, kLimitX);
    if (m_secondPlot != nullptr && Valid(m_secondPlot))
        CancelSections(m_secondPlot, kDataZ, kLimitZ);
    m_firstPlot = m_secondPlot = nullptr;
    CGArrayManager::PreDestroy();
}

// Restores the positions and partner modules but cuts nothing; curves appear with the next
// NeueSchnitte.
void CGArraySectionExporter::PostCreate() {
    CGArrayManager::PostCreate();
    Informieren(lookup::read);
}

void CGArraySectionExporter::LoadSettings(CResourceSea* sea) {
    Informieren(lookup::read);
    CGArrayManager::LoadSettings(sea);
}

void CGArraySectionExporter::Save() {
    CGArrayManager::Save();
    Informieren(lookup::write);
}

void CGArraySectionExporter::DrawMe(CDC* dc) {
    if (RedrawNeeded(dc) != 0)
        CGArrayManager::DrawMe(dc);
}

// Returns 1 for a refused position too, so the command counts as handled and does not reach the
// base class. The old position and its sections then stay as they were.
long CGArraySectionExporter::ProcessGMCommand(CGraphModCommand* command, wchar_t const* text) {
    if (command != nullptr && command->Is(L"SetZSection")) {
        if (!std::isfinite(command->value1)) {
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: SetZSection with the position %g refused\n",
                          Name().GetString(), command->value1);
            return 1;
        }
        m_zPosition = static_cast<float>(command->value1);
        NeueSchnitte();
        return 1;
    }
    return CGArrayManager::ProcessGMCommand(command, text);
}

void CGArraySectionExporter::NeueSchnitte() { NeueSchnitte(m_firstPlot, m_secondPlot); }

// The dialog gets a separate copy of the choice, which is applied only after OK.
void CGArraySectionExporter::OnSpecial(CPoint) {
    SectionChoice choice = LoadSectionChoice();
    CGArrayVisualizerPP dialog(*this, choice);
    if (dialog.DoModal() == IDOK)
        ApplySectionChoice(choice);
}

// Keeps the bare pointer without taking ownership: the array must live until
// WeitereSpektrogrammeNeustart, because every new cut reads it. Null is ignored, and an array
// added twice is cut twice. The plots change only with the next NeueSchnitte.
void CGArraySectionExporter::WeiteresSpektrogramm(CSigCurveArray* array) {
    if (array != nullptr)
        m_further.push_back(array);
}

void CGArraySectionExporter::WeitereSpektrogrammeNeustart() { m_further.clear(); }

void CGArraySectionExporter::SchnittFarbenSetzen(int data, int limit, int third) {
    m_dataColour = data;
    m_limitColour = limit;
    m_thirdColour = third;
}

// The range is half open and reaches one step past the last point, which gives that point a full
// step of its own. With XMin 0, XMax 100 and DX 10, position 109 is shown and 110 is not. Before
// data, when range and step are all 0, no position passes.
bool CGArraySectionExporter::ShowSchnittX() const { return XMin() <= m_xPosition && m_xPosition < XMax() + DX(); }

bool CGArraySectionExporter::ShowSchnittZ() const { return ZMin() <= m_zPosition && m_zPosition < ZMax() + DZ(); }

// An id of 0 means that no source is registered. Resetting it here keeps a later call from
// cancelling the same source twice. The plot must already have been checked with Valid.
void CGArraySectionExporter::CancelSections(CGSigCurvePlot* plot, Source data, Source limit) {
    for (Source source : {data, limit}) {
        int& id = m_sources[source];
        if (id != 0)
            plot->CancelSource(id);
        id = 0;
    }
    plot->Invalidate(1);
}

// The parameters may be the very pointers held in m_firstPlot and m_secondPlot. They are passed by
// value, so clearing the fields on the way does not lose the requested plot. Passing null drops
// that plot.
void CGArraySectionExporter::NeueSchnitte(CGSigCurvePlot* first, CGSigCurvePlot* second) {
    if (m_firstPlot != nullptr && !Valid(m_firstPlot))
        m_firstPlot = nullptr;
    if (m_firstPlot != nullptr)
        CancelSections(m_firstPlot, kDataX, kLimitX);
    // Only after the old plot has let go of its sources may the section objects it was given be
    // emptied.
    m_dataX.Neustart();
    m_limitX.Neustart();
    if (first != nullptr && Valid(first))
        NeuerSchnittX(first);
    else
        m_firstPlot = nullptr;

    if (m_secondPlot != nullptr && !Valid(m_secondPlot))
        m_secondPlot = nullptr;
    if (m_secondPlot != nullptr)
        CancelSections(m_secondPlot, kDataZ, kLimitZ);
    // These point into the arrays, so they are cleared before each cut; a position outside the
    // range then leaves null and the text box shows "-".
    m_dataZ = m_limitZ = nullptr;
    if (second != nullptr && Valid(second))
        NeuerSchnittZ(second);
    else
        m_secondPlot = nullptr;

    WriteValueText();
    Informieren(lookup::write);
}

void CGArraySectionExporter::WriteValueText() {
    if (m_valueBox != nullptr && !Valid(m_valueBox))
        m_valueBox = nullptr;
    auto* box = dynamic_cast<CGTextBox*>(m_valueBox);
    if (box == nullptr)
        return;
    CString text = L"-";
    if (m_dataZ != nullptr && m_dataX.Gueltig() && m_dataZ->DLen() > 0) {
        // GetIndex keeps the index inside the curve.
        unsigned const index = m_dataZ->GetIndex(m_xPosition);
        // Positions are truncated for display: 12.7 and 3.9 with the value 0.5 give "(12, 3):
        // 0.5". The value itself is looked up with the untruncated X position.
        text.Format(L"(%d, %d): %5g", static_cast<int>(m_xPosition), static_cast<int>(m_zPosition),
                    static_cast<double>((*m_dataZ)[static_cast<int>(index)]));
    }
    box->SetTextStr(text);
}

void CGArraySectionExporter::NeuerSchnittX(CGSigCurvePlot* plot) {
    // Remembered before the range check, so a position outside the range empties the plot without
    // losing the choice of it.
    m_firstPlot = plot;
    if (!ShowSchnittX())
        return;
    m_sources[kDataX] = plot->RegisterSource();
    // The pairs handed out for the previous cut go back for reuse; NeueSchnitte has already
    // cancelled the source they were entered under.
    m_pool.AllesInDenVorrat();
    for (CSigCurveArray* array : m_further) {
        CSigPairs* pairs = m_pool.NeuesObjekt(0);
        if (pairs == nullptr || !array->Querschnitt(m_xPosition, pairs))
            continue;
        pairs->SetName(array->Name());
        if (CSigCurveExt const* head = array->Kurve(0))
            pairs->SetColor(head->Color());
        // The further arrays share the data section's source id, so cancelling that one id
        // withdraws them as well.
        plot->EnterCurveDirect(pairs, m_sources[kDataX]);
    }
    CString title;
    auto cut = [&](CSigCurveArray* array, CSigPairs& section, unsigned attribute, int colour, Source source) {
        if (array == nullptr || !array->Querschnitt(m_xPosition, &section))
            return;
        section.SetName(array->Name());
        section.SigType(attribute);
        section.SetColor(colour);
        plot->EnterCurveDirect(&section, m_sources[source]);
        CSigCurveExt const* head = array->Kurve(0);
        // The title names the abscissa of the curve point found for the position, which can differ
        // from the position asked for.
        float const at = head->GetPoint(static_cast<int>(head->GetIndex(m_xPosition)));
        title.Format(L"%s (%g %s)", section.Name(), static_cast<double>(at), XUnitText().GetString());
    };
    if (DieGrenzen() != nullptr) {
        m_sources[kLimitX] = plot->RegisterSource();
        cut(DieGrenzen(), m_limitX, LimitDisplayAttribute(), m_limitColour, kLimitX);
    }
    // Data is cut after the limits, so its title replaces theirs; the limit title remains only if
    // there is no data section.
    if (DieDaten() != nullptr)
        cut(DieDaten(), m_dataX, DataDisplayAttribute(), m_dataColour, kDataX);
    plot->PerformAutoscale();
    plot->SetPlotTitle(title, false);
    plot->LegendeAktualisieren();
    plot->Invalidate(1);
}

void CGArraySectionExporter::NeuerSchnittZ(CGSigCurvePlot* plot) {
    m_secondPlot = plot;
    if (!ShowSchnittZ())
        return;
    m_sources[kDataZ] = plot->RegisterSource();
    for (CSigCurveArray* array : m_further) {
        int const row = array->FindeKurveZu(m_zPosition, 0);
        if (CSigCurveExt* curve = row >= 0 ? array->Kurve(static_cast<unsigned>(row)) : nullptr)
            plot->EnterCurveDirect(curve, m_sources[kDataZ]);
    }
    CString title;
    auto rowAt = [this](CSigCurveArray* array) -> CSigCurveExt* {
        // Each call overwrites m_zRow. The limits are looked up first, so with data present the
        // saved row is the data's, negative if no curve was found.
        m_zRow = array->FindeKurveZu(m_zPosition, 0);
        return m_zRow >= 0 ? array->Kurve(static_cast<unsigned>(m_zRow)) : nullptr;
    };
    if (CSigCurveExt* limit = DieGrenzen() != nullptr ? rowAt(DieGrenzen()) : nullptr) {
        m_sources[kLimitZ] = plot->RegisterSource();
        m_limitZ = limit;
        title.Format(L"%s (%g %s)", limit->Name(), static_cast<double>(limit->Date()), ZUnitText().GetString());
        // The colour is set on a copy held by this module, which leaves the curve in the array
        // with its own colour.
        m_limitZShown = *limit;
        m_limitZShown.SetColor(m_limitColour);
        plot->EnterCurveDirect(&m_limitZShown, m_sources[kLimitZ]);
    }
    if (CSigCurveExt* data = DieDaten() != nullptr ? rowAt(DieDaten()) : nullptr) {
        m_dataZ = data;
        // For test steps the row's text name stands in the title in place of a number and unit.
        if (ZIsTestStep())
            title.Format(L"%s (%s)", data->Name(), data->ExtName().GetString());
        else
            title.Format(L"%s (%g %s)", data->Name(), static_cast<double>(data->Date()), ZUnitText().GetString());
        m_dataZShown = *data;
        m_dataZShown.SetColor(m_dataColour);
        plot->EnterCurveDirect(&m_dataZShown, m_sources[kDataZ]);
    }
    plot->PerformAutoscale();
    plot->SetPlotTitle(title, false);
    plot->LegendeAktualisieren();
    if (ZIsTestStep())
        SchnittInfoAnUserSenden();
    plot->Invalidate(1);
}

// Tells the users about a new data row once. The comparison is by address, so cutting the same row
// again, for instance after moving only the X position, sends nothing. The curve passed on may be
// null when the data has no matching row.
void CGArraySectionExporter::SchnittInfoAnUserSenden() {
    if (m_dataZ == m_lastReported)
        return;
    m_lastReported = m_dataZ;
    std::vector<CGraphModUser*> const users = Users();
    unsigned long number = 0;
    for (CGraphModUser* user : users)
        user->OnMessageFromGraphMod(number++, m_dataZ, L"NeueArraySchnittKurve", this);
}

CGArraySectionExporter::SectionChoice CGArraySectionExporter::LoadSectionChoice() const {
    SectionChoice choice;
    choice.xPosition = m_xPosition;
    choice.zPosition = m_zPosition;
    choice.automatic = m_automatic;
    choice.first = m_firstPlot;
    choice.second = m_secondPlot;
    choice.valueBox = m_valueBox;
    return choice;
}

// Each position is checked on its own: a non-finite one keeps its old value while the rest of the
// choice still applies. NeueSchnitte then also saves the result.
void CGArraySectionExporter::ApplySectionChoice(SectionChoice const& choice) {
    if (std::isfinite(choice.xPosition))
        m_xPosition = choice.xPosition;
    if (std::isfinite(choice.zPosition))
        m_zPosition = choice.zPosition;
    m_valueBox = choice.valueBox;
    m_automatic = choice.automatic;
    NeueSchnitte(choice.first, choice.second);
}

// Gives "x" for a missing module, container or code, which FindByPositionCode maps back to null.
// An empty code would leave a gap in the blank-separated entry.
CString CGArraySectionExporter::PositionCode(CGraphMod* module) const {
    CModule* container = ContainerModule();
    if (module == nullptr || container == nullptr)
        return L"x";
    CString code = container->SubModules().ModulePositionCode(module);
    if (code.GetLength() > kPositionCodeLength)
        code = code.Left(kPositionCodeLength);
    return code.IsEmpty() ? CString(L"x") : code;
}

CGraphMod* CGArraySectionExporter::FindByPositionCode(CString const& code) const {
    CModule* container = ContainerModule();
    if (container == nullptr || code == L"x")
        return nullptr;
    return dynamic_cast<CGraphMod*>(container->SubModules().FindModuleByPositionCode(code));
}

CString CGArraySectionExporter::CutCode(CString code, CString const& key) const {
    if (code.GetLength() <= kPositionCodeLength)
        return code;
    if (CResourceSea* sea = TheSea())
        orbelle::ReportEntry(*sea, key, L"position code cut to 39 characters");
    return code.Left(kPositionCodeLength);
}

// One routine serves both directions: the variables are filled from the current state first, then
// written out or overwritten by the lookup, depending on mode.
void CGArraySectionExporter::Informieren(int mode) {
    CResourceSea* sea = TheSea();
    if (sea == nullptr)
        return;
    CString first = PositionCode(m_firstPlot);
    CString second = PositionCode(m_secondPlot);
    CString box = PositionCode(m_valueBox);
    CString const externeKey = Key(kExterneKey);
    orbelle::LookupSettings(sea, mode, externeKey, L"%s %s %s", &first, &second, &box);
    int autoFirstX = m_automatic[0], autoFirstY = m_automatic[1];
    int autoSecondX = m_automatic[2], autoSecondY = m_automatic[3];
    // The entry's order differs from the array's: it holds both X flags, then both Y flags, while
    // m_automatic holds X and Y plot by plot. An entry "1 0 1 0" becomes {1, 1, 0, 0}.
    orbelle::LookupSettings(sea, mode, Key(kAutosetKey), L"%d %d %d %d", &autoFirstX, &autoSecondX, &autoFirstY,
                            &autoSecondY);
    m_automatic = {autoFirstX, autoFirstY, autoSecondX, autoSecondY};
    orbelle::LookupSettings(sea, mode, Key(kSchnitteKey), L"%f %f %d", &m_xPosition, &m_zPosition, &m_zRow);
    // The pointers are resolved from the codes after writing as well as after reading. A code that
    // finds no module, or one of another type, leaves null through the dynamic_cast.
    m_firstPlot = dynamic_cast<CGSigCurvePlot*>(FindByPositionCode(CutCode(first, externeKey)));
    m_secondPlot = dynamic_cast<CGSigCurvePlot*>(FindByPositionCode(CutCode(second, externeKey)));
    m_valueBox = dynamic_cast<CGTextBox*>(FindByPositionCode(CutCode(box, externeKey)));
}
