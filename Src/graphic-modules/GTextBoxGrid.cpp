#include "graphic-modules/GTextBoxGrid.h"

#include "graphic-modules/SettingsLookup.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "module-framework/ModuleMaker.h"
#include "platform/core/MessageBox.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNCREATE(CGTextBoxGrid, CGTextBox)

namespace {

using Boxes = CGTextBoxGridGroup::Boxes;

// Makes a module of the class under the parent and links it in; null when it could not be made.
template <typename T>
T* MakeSubModule(wchar_t const* className, CString const& name, CString const& title, int bitmapId, CModule* parent) {
    CModule* made = CModuleMaker::CreateModule(className, name, title, title, bitmapId, parent, nullptr);
    auto* typed = dynamic_cast<T*>(made);
    if (typed == nullptr) {
        delete made;
        return nullptr;
    }
    parent->AddModule(typed);
    typed->PostCreate();
    return typed;
}

}  // namespace

CGTextBoxGrid::CGTextBoxGrid() = default;
CGTextBoxGrid::~CGTextBoxGrid() = default;

void CGTextBoxGrid::Create(CString const& name, CModule* parent) {
    CGTextBox::Create(name, parent);
    Informieren(lookup::read);
}

void CGTextBoxGrid::PostCreate() {
    CGTextBox::PostCreate();
    AssertContainer();
    for (CGRectangle* container : {m_rows, m_columns})
        for (CGTextBoxGridGroup* group : Groups(container))
            group->SetIndependent(false);
    UnterboxenNeuSortieren();
}

void CGTextBoxGrid::Save() {
    CGTextBox::Save();
    Informieren(lookup::write);
}

void CGTextBoxGrid::LoadSettings(CResourceSea* sea) {
    CGTextBox::LoadSettings(sea);
    Informieren(lookup::read);
}

void CGTextBoxGrid::RemoveParams() {
    CGTextBox::RemoveParams();
    if (CResourceSea* sea = TheSea()) {
        sea->Delete(Key(L"_CGTextBoxGrid_Toleranzen"));
        sea->Delete(Key(L"_CGTextBoxGrid_Gitter"));
    }
}

void CGTextBoxGrid::Informieren(int mode) {
    CResourceSea* sea = TheSea();
    if (sea == nullptr)
        return;
    CString const key = Key(L"_CGTextBoxGrid_Toleranzen");
    float rows = m_rowTolerance, columns = m_columnTolerance;
    orbelle::LookupSettings(sea, mode, key, L"%f %f", &rows, &columns);
    if (mode != lookup::write && !SetToleranzen(rows, columns))
        orbelle::ReportEntry(*sea, key, L"a negative tolerance is not taken; the tolerances stay");
    auto colour = static_cast<uint32_t>(m_gridColour);
    orbelle::LookupSettings(sea, mode, Key(L"_CGTextBoxGrid_Gitter"), L"%d %f %x", &m_gridFlags, &m_gridWidth, &colour);
    m_gridColour = colour & 0xFFFFFF;
}

bool CGTextBoxGrid::SetToleranzen(float rows, float columns) {
    if (!(rows >= 0.0F) || !(columns >= 0.0F) || !std::isfinite(rows) || !std::isfinite(columns))
        return false;
    m_rowTolerance = rows;
    m_columnTolerance = columns;
    return true;
}

bool CGTextBoxGrid::SetGridLines(int flags, float width, COLORREF colour) {
    if (!(width >= 0.0F) || !std::isfinite(width))
        return false;
    m_gridFlags = flags & 7;
    m_gridWidth = width;
    m_gridColour = colour & 0xFFFFFF;
    return true;
}

// ---- Containers and groups ----

void CGTextBoxGrid::AssertContainer() {
    struct Wanted {
        wchar_t const* suffix;
        wchar_t const* title;
        CGRectangle** container;
    };
    Wanted const wanted[] = {{L"_Cols", L"Container_Cols", &m_columns},
                             {L"_Rows", L"Container_Rows", &m_rows},
                             {L"_Boxes", L"Container_Boxes", &m_cells}};
    for (Wanted const& w : wanted) {
        CString const name = Name() + w.suffix;
        auto* found = dynamic_cast<CGRectangle*>(SubModules().FindModule(name, nullptr, 0));
        if (found != nullptr) {
            RemoveModule(found);
        } else {
            found = MakeSubModule<CGRectangle>(L"CGRectangle", name, w.title, 7, this);
            if (found != nullptr)
                RemoveModule(found);
        }
        *w.container = found;
    }
    // Drawn after every other sub-module in this order, the cells last.
    for (Wanted const& w : wanted)
        if (*w.container != nullptr)
            AddModule(*w.container);
}

std::vector<CGTextBoxGridGroup*> CGTextBoxGrid::Groups(CGRectangle* container) const {
    std::vector<CGTextBoxGridGroup*> groups;
    if (container == nullptr)
        return groups;
    for (CGraphMod* sub : container->GraphSubModules())
        if (auto* group = dynamic_cast<CGTextBoxGridGroup*>(sub))
            groups.push_back(group);
    return groups;
}

void CGTextBoxGrid::SetOrder(CGRectangle* container, std::vector<CGTextBoxGridGroup*> const& groups) {
    for (CGTextBoxGridGroup* group : groups)
        container->RemoveModule(group);
    for (CGTextBoxGridGroup* group : groups)
        container->AddModule(group);
}

void CGTextBoxGrid::RefreshCounts() {
    m_rowCount = static_cast<int>(Groups(m_rows).size());
    m_columnCount = static_cast<int>(Groups(m_columns).size());
}

CGTextBoxGridGroup* CGTextBoxGrid::ZeileNr(int number) {
    for (CGTextBoxGridGroup* group : Groups(m_rows))
        if (group->Nummer() == number)
            return group;
    return nullptr;
}

CGTextBoxGridGroup* CGTextBoxGrid::SpalteNr(int number) {
    for (CGTextBoxGridGroup* group : Groups(m_columns))
        if (group->Nummer() == number)
            return group;
    return nullptr;
}

CGTextBoxGridGroup* CGTextBoxGrid::CreateGroup(CGRectangle* container, int& number, CString const& name,
                                               float tolerance) {
    if (container == nullptr)
        return nullptr;
    // Names are unique on the whole page, not only in the container.
    CGraphMod* scope = TopGraphModule() != nullptr ? TopGraphModule() : container;
    CString candidate;
    do {
        ++number;
        candidate.Format(L"%s_%d", name.GetString(), number);
    } while (scope->HasModuleNamed(candidate) || container->FindModuleByName(candidate) != nullptr);
    auto* group = MakeSubModule<CGTextBoxGridGroup>(L"CGTextBoxGridGroup", candidate, candidate, 62, container);
    if (group == nullptr)
        return nullptr;
    group->SetIndependent(false);
    group->SetNummer(number);
    group->SetToleranz(tolerance);
    return group;
}

void CGTextBoxGrid::Eingruppieren(CGRectangle* container, Boxes& cells, CString const& name, float tolerance,
                                  bool row) {
    std::vector<CGTextBoxGridGroup*> const existing = Groups(container);
    std::size_t next = 0;
    while (!cells.empty()) {
        CGTextBoxGridGroup* group = next < existing.size() ? existing[next++] : nullptr;
        if (group == nullptr) {
            int number = static_cast<int>(Groups(container).size());
            group = CreateGroup(container, number, name, tolerance);
            if (group == nullptr)
                break;
        }
        group->SetOrientierung(row);
        // A group always takes its first candidate; should one take none, the sort ends here
        // instead of making groups without end.
        if (!group->Einsammeln(cells, true)) {
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: group '%s' took no cell; sorting stopped\n",
                          Name().GetString(), group->Name().GetString());
            break;
        }
    }
    RefreshCounts();
}

void CGTextBoxGrid::RemoveEmptyGroups(CGRectangle* container) {
    for (CGTextBoxGridGroup* group : Groups(container))
        if (group->AnzahlElemente() < 1)
            container->SubmodulLoeschen(group, true);
    RefreshCounts();
}

void CGTextBoxGrid::Ordnen(bool byY, CGRectangle* container) {
    std::vector<CGTextBoxGridGroup*> groups = Groups(container);
    std::stable_sort(groups.begin(), groups.end(), [byY](CGTextBoxGridGroup const* a, CGTextBoxGridGroup const* b) {
        return byY ? a->YPos() < b->YPos() : a->XPos() < b->XPos();
    });
    for (std::size_t i = 0; i < groups.size(); ++i)
        groups[i]->SetNummer(static_cast<int>(i));
    SetOrder(container, groups);
}

void CGTextBoxGrid::UnterboxenNeuSortieren() {
    AssertContainer();
    if (m_rows == nullptr || m_columns == nullptr || m_cells == nullptr)
        return;
    for (CGRectangle* container : {m_columns, m_rows, m_cells}) {
        container->SetMitverschieben(1);
        container->SetTransparent(1);
        container->SetSize(0, 0);
    }
    Boxes cells;
    for (CGraphMod* sub : m_cells->GraphSubModules())
        if (auto* box = dynamic_cast<CGTextBox*>(sub))
            cells.push_back(box);
    if (cells.empty())
        return;
    Boxes rowCandidates = cells;
    CGTextBoxGridGroup::NachPositionSortieren(true, rowCandidates);
    Boxes columnCandidates = cells;
    CGTextBoxGridGroup::NachPositionSortieren(false, columnCandidates);
    for (CGRectangle* container : {m_rows, m_columns}) {
        std::vector<CGTextBoxGridGroup*> groups = Groups(container);
        for (CGTextBoxGridGroup* group : groups)
            group->Leeren();
        std::stable_sort(groups.begin(), groups.end(), [](CGTextBoxGridGroup const* a, CGTextBoxGridGroup const* b) {
            return a->Nummer() < b->Nummer();
        });
        SetOrder(container, groups);
    }
    Eingruppieren(m_rows, rowCandidates, L"Row", m_rowTolerance, true);
    Eingruppieren(m_columns, columnCandidates, L"Col", m_columnTolerance, false);
    RemoveEmptyGroups(m_rows);
    RemoveEmptyGroups(m_columns);
    Ordnen(true, m_rows);
    Ordnen(false, m_columns);
    RefreshCounts();
}

// ---- Rows and columns ----

bool CGTextBoxGrid::NeueZeile(int position, CString const& name) {
    AssertContainer();
    return NeueGruppe(position, m_rows, m_rowTolerance, name);
}

bool CGTextBoxGrid::NeueSpalte(int position, CString const& name) {
    AssertContainer();
    return NeueGruppe(position, m_columns, m_columnTolerance, name);
}

bool CGTextBoxGrid::NeueGruppe(int position, CGRectangle* container, float tolerance, CString const& name) {
    if (container == nullptr || m_cells == nullptr)
        return false;
    CGraphMod* scope = TopGraphModule() != nullptr ? TopGraphModule() : container;
    if (name.IsEmpty() || scope->HasModuleNamed(name) || container->FindModuleByName(name) != nullptr) {
        AfxMessageBox(L"Group already exists", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    std::vector<CGTextBoxGridGroup*> const groups = Groups(container);
    int last = -1;
    for (CGTextBoxGridGroup* group : groups)
        last = std::max(last, group->Nummer());
    if (position < 0 || position > last)
        position = last + 1;
    CGTextBoxGridGroup* before = nullptr;
    CGTextBoxGridGroup* after = nullptr;
    for (CGTextBoxGridGroup* group : groups) {
        int const n = group->Nummer();
        if (n >= 0 && n <= position && (before == nullptr || n > before->Nummer()))
            before = group;
        if (n > position && n <= last && (after == nullptr || n < after->Nummer()))
            after = group;
    }
    CGTextBoxGridGroup* giving = after != nullptr ? after : before;
    float left = 0, top = 0, right = 0, bottom = 0;
    float newLeft = 0, newTop = 0, newRight = 0, newBottom = 0;
    bool const halved = giving != nullptr && CGTextBoxGridGroup::Bounds(giving->Elemente(), left, top, right, bottom);
    if (halved) {
        giving->Halbieren(giving == after);
        CGTextBoxGridGroup::Bounds(giving->Elemente(), newLeft, newTop, newRight, newBottom);
    }
    // The strip the halving freed: along the changed axis the part of the old box the new one
    // no longer covers, along the other the whole old extent.
    float stripLeft = left, stripTop = top, stripRight = right, stripBottom = bottom;
    bool const vertical = halved && (newTop != top || newBottom != bottom);
    bool const horizontal = halved && !vertical && (newLeft != left || newRight != right);
    if (vertical) {
        stripTop = newTop != top ? top : newBottom;
        stripBottom = newTop != top ? newTop : bottom;
    } else if (horizontal) {
        stripLeft = newLeft != left ? left : newRight;
        stripRight = newLeft != left ? newLeft : right;
    }
    int number = position;
    CGTextBoxGridGroup* group = CreateGroup(container, number, name, tolerance);
    if (group == nullptr)
        return false;
    CGTextBoxGridGroup::Place(*group, stripLeft, stripTop, stripRight - stripLeft, stripBottom - stripTop);
    int const count = vertical ? m_columnCount : (horizontal ? m_rowCount : 0);
    for (int i = 0; i < count; ++i) {
        float const width = vertical ? (stripRight - stripLeft) / static_cast<float>(count) : stripRight - stripLeft;
        float const height = horizontal ? (stripBottom - stripTop) / static_cast<float>(count) : stripBottom - stripTop;
        CString cellName;
        cellName.Format(L"%s%d", name.GetString(), i);
        cellName = m_cells->MakeUniqueInstName(cellName);
        auto* cell = MakeSubModule<CGTextBox>(L"CGTextBox", cellName, cellName, 12, m_cells);
        if (cell == nullptr)
            continue;
        CGTextBoxGridGroup::Place(*cell, stripLeft + (vertical ? static_cast<float>(i) * width : 0.0F),
                                  stripTop + (horizontal ? static_cast<float>(i) * height : 0.0F), width, height);
        group->AddElement(cell);
    }
    UnterboxenNeuSortieren();
    Invalidate(1);
    DispatchTreeCommand(L"RepaintTree", nullptr);
    return true;
}

void CGTextBoxGrid::ZeileLoeschen(int position) {
    AssertContainer();
    GruppeLoeschen(position < 0 ? m_rowCount - 1 : position, m_rows);
}

void CGTextBoxGrid::SpalteLoeschen(int position) {
    AssertContainer();
    GruppeLoeschen(position < 0 ? m_columnCount - 1 : position, m_columns);
}

void CGTextBoxGrid::GruppeLoeschen(int position, CGRectangle* container) {
    AssertContainer();
    if (container == nullptr || m_cells == nullptr)
        return;
    CGTextBoxGridGroup* found = nullptr;
    for (CGTextBoxGridGroup* group : Groups(container))
        if (group->Nummer() == position) {
            found = group;
            break;
        }
    if (found == nullptr)
        return;
    std::vector<CGraphMod*> const scope = {m_cells};
    found->Leeren(&scope);
    container->SubmodulLoeschen(found, true);
    UnterboxenNeuSortieren();
}

// ---- Arranging ----

void CGTextBoxGrid::Arrange(bool columns, void (CGTextBoxGridGroup::*operation)(Boxes const&) const) {
    AssertContainer();
    std::vector<CGTextBoxGridGroup*> const groups = Groups(columns ? m_columns : m_rows);
    int const last =
        m_to < 0 ? static_cast<int>(groups.size()) - 1 : std::min(m_to, static_cast<int>(groups.size()) - 1);
    for (int i = std::max(m_from, 0); i <= last; ++i) {
        CGTextBoxGridGroup* group = groups[static_cast<std::size_t>(i)];
        Boxes cells = group->Elemente();
        CGTextBoxGridGroup::NachPositionSortieren(group->Orientierung(), cells);
        (group->*operation)(cells);
    }
}

void CGTextBoxGrid::Ausrichten(bool columns) { Arrange(columns, &CGTextBoxGridGroup::Ausrichten); }
void CGTextBoxGrid::GleicheGroesse(bool columns) { Arrange(columns, &CGTextBoxGridGroup::GleicheGroesse); }
void CGTextBoxGrid::Verteilen(bool columns) { Arrange(columns, &CGTextBoxGridGroup::Verteilen); }
void CGTextBoxGrid::MaxGroesse(bool columns) { Arrange(columns, &CGTextBoxGridGroup::MaxGroesse); }

// ---- Drawing and texts ----

void CGTextBoxGrid::AdaptSizeAndPosition() {
    std::vector<CGTextBoxGridGroup*> const rows = Groups(m_rows);
    if (rows.empty())
        return;
    float left = rows.front()->XPos(), top = rows.front()->YPos();
    float right = left + rows.front()->Width(), bottom = top + rows.front()->Height();
    for (CGRectangle* container : {m_rows, m_columns})
        for (CGTextBoxGridGroup* group : Groups(container)) {
            float l = 0, t = 0, r = 0, b = 0;
            if (!CGTextBoxGridGroup::Bounds(group->Elemente(), l, t, r, b))
                continue;
            left = std::min(left, l);
            top = std::min(top, t);
            right = std::max(right, r);
            bottom = std::max(bottom, b);
        }
    float const inset = Border() + FrameWidth();
    CGTextBoxGridGroup::Place(*this, left - inset, top - inset, right - left + 2 * inset, bottom - top + 2 * inset);
}

void CGTextBoxGrid::DrawMe(CDC* dc) {
    if (RedrawNeeded(dc) == 0)
        return;
    AdaptSizeAndPosition();
    CGFrame::DrawMe(dc);
}

void CGTextBoxGrid::SetTextStr(CString text) {
    if (TranslateLineFeeds(text, false) == Text())
        return;
    CGTextBox::SetTextStr(text);
    AssertContainer();
    for (CGTextBoxGridGroup* group : Groups(m_columns))
        group->SetTextStr(text);
}

void CGTextBoxGrid::ToColumns(std::function<void(CGTextBoxGridGroup&)> const& change) {
    AssertContainer();
    for (CGTextBoxGridGroup* group : Groups(m_columns)) {
        change(*group);
        group->UpdatePropertyDialog();
    }
}

void CGTextBoxGrid::SetTextColor(unsigned long colour) {
    CGTextBox::SetTextColor(colour);
    ToColumns([&](CGTextBoxGridGroup& group) { group.SetTextColor(colour); });
}

void CGTextBoxGrid::SetTextFont(LOGFONTW font) {
    CGTextBox::SetTextFont(font);
    ToColumns([&](CGTextBoxGridGroup& group) { group.SetTextFont(font); });
}

void CGTextBoxGrid::SetAlignment(unsigned int alignment) {
    CGTextBox::SetAlignment(alignment);
    ToColumns([&](CGTextBoxGridGroup& group) { group.SetAlignment(alignment); });
}
