/*
 * Gathers text boxes whose top edges (a row) or left edges (a column) lie close together, then
 * arranges them and hands its text, colour, font and alignment on to them. Boxes enter through
 * Einsammeln, which measures them against the tolerance. The group registers as a user of each
 * member and withdraws when it lets one go. The frame is derived from the members and refitted
 * after gathering and before drawing. The arrange methods work on the list they are given, mostly
 * taking its first box as the model or start, so the caller's sorting decides the result.
 */
#include "graphic-modules/GTextBoxGridGroup.h"

#include "graphic-modules/SettingsLookup.h"

#include "Bellcove/ResourceSea.h"

#include <algorithm>
#include <cmath>
#include <functional>

IMPLEMENT_DYNCREATE(CGTextBoxGridGroup, CGTextBox)

namespace {

bool Contains(CGTextBoxGridGroup::Boxes const& boxes, CGRectangle const* box) {
    return std::find(boxes.begin(), boxes.end(), box) != boxes.end();
}

// Depth first: a text box is listed before the text boxes nested in it, and the starting module
// itself is never listed.
void CollectTextBoxes(CModule& module, CGTextBoxGridGroup::Boxes& found) {
    CModuleList& list = module.SubModules();
    for (POSITION position = list.GetHeadPosition(); position != nullptr;) {
        CModule* sub = list.GetNextModule(position);
        if (auto* box = dynamic_cast<CGTextBox*>(sub))
            found.push_back(box);
        CollectTextBoxes(*sub, found);
    }
}

}  // namespace

CGTextBoxGridGroup::CGTextBoxGridGroup() = default;

CGTextBoxGridGroup::CGTextBoxGridGroup(bool row, int number) : m_number(number), m_row(row) {}

CGTextBoxGridGroup::~CGTextBoxGridGroup() {
    for (CGRectangle* box : m_members)
        box->UnRegisterGraphModUser(this);
}

void CGTextBoxGridGroup::Create(CString const& name, CModule* parent) {
    CGTextBox::Create(name, parent);
    SetUserName(name);
    Informieren(lookup::read);
}

// The boxes already below the group are sorted along it first, so the leftmost box of a row, or
// the topmost of a column, sets the edge the others must match. Boxes outside the tolerance stay
// where they are without becoming members.
void CGTextBoxGridGroup::PostCreate() {
    CGTextBox::PostCreate();
    Boxes candidates = TextBoxesBelow(*this);
    NachPositionSortieren(m_row, candidates);
    Einsammeln(candidates, false);
    m_independent = true;
}

void CGTextBoxGridGroup::Save() {
    CGTextBox::Save();
    Informieren(lookup::write);
}

void CGTextBoxGridGroup::LoadSettings(CResourceSea* sea) {
    CGTextBox::LoadSettings(sea);
    Informieren(lookup::read);
}

// Deletes the same two entries that Informieren reads and writes; a new entry there needs its
// deletion here.
void CGTextBoxGridGroup::RemoveParams() {
    CGTextBox::RemoveParams();
    if (CResourceSea* sea = TheSea()) {
        sea->Delete(Key(L"_CGTextBoxGridGroup_Toleranz"));
        sea->Delete(Key(L"_CGTextBoxGridGroup_Props"));
    }
}

// One routine for both directions, chosen by the mode, so that keys and formats cannot differ
// between saving and loading.
void CGTextBoxGridGroup::Informieren(int mode) {
    CResourceSea* sea = TheSea();
    if (sea == nullptr)
        return;
    CString const toleranceKey = Key(L"_CGTextBoxGridGroup_Toleranz");
    float tolerance = m_tolerance;
    orbelle::LookupSettings(sea, mode, toleranceKey, L"%f", &tolerance);
    // The value goes through a local variable, so a refused tolerance is reported and m_tolerance
    // keeps its previous value.
    if (mode != lookup::write && !SetToleranz(tolerance))
        orbelle::ReportEntry(*sea, toleranceKey, L"a negative tolerance is not taken");
    int kind = m_row ? 1 : 0;
    orbelle::LookupSettings(sea, mode, Key(L"_CGTextBoxGridGroup_Props"), L"%d %d", &kind, &m_number);
    m_row = kind != 0;
}

bool CGTextBoxGridGroup::SetToleranz(float tolerance) {
    // The negated comparison also refuses NaN, for which every comparison is false; isfinite
    // refuses infinity. Zero is accepted and then only exactly equal edges match.
    if (!(tolerance >= 0.0F) || !std::isfinite(tolerance))
        return false;
    m_tolerance = tolerance;
    return true;
}

void CGTextBoxGridGroup::SetIndependent(bool on) {
    m_independent = on;
    EnablePosition(on ? 1 : 0);
    EnableSize(on ? 1 : 0);
}

void CGTextBoxGridGroup::AddElement(CGRectangle* box) {
    if (box == nullptr || box == this)
        return;
    // Duplicates are not checked here; Einsammeln tests for membership before it calls this.
    m_members.push_back(box);
    box->RegisterGraphModUser(this);
}

void CGTextBoxGridGroup::Forget(CGRectangle* box) {
    if (!Contains(m_members, box))
        return;
    m_members.erase(std::remove(m_members.begin(), m_members.end(), box), m_members.end());
    box->UnRegisterGraphModUser(this);
}

void CGTextBoxGridGroup::OnGraphModDestruction(CGraphMod* mod) {
    if (auto* box = dynamic_cast<CGRectangle*>(mod))
        Forget(box);
    AnzahlElemente();
}

void CGTextBoxGridGroup::PreDestroy() {
    // Lets go of the members without deleting them, while the group is still intact.
    Leeren();
    CGTextBox::PreDestroy();
}

// ---- Gathering ----

bool CGTextBoxGridGroup::Einsammeln(Boxes& candidates, bool remove) {
    if (candidates.empty())
        return false;
    auto const edge = [this](CGRectangle const* box) { return m_row ? box->YPos() : box->XPos(); };
    // An empty group measures from the first candidate, otherwise from the mean edge of its
    // members. With tops at 1.0 and 1.2 and a tolerance of 0.2, the mean 1.1 admits tops from 0.9
    // to 1.3. The reference is fixed before the loop, so boxes joining now do not shift it.
    double reference = edge(candidates.front());
    if (!m_members.empty()) {
        double sum = 0;
        for (CGRectangle const* box : m_members)
            sum += edge(box);
        reference = sum / static_cast<double>(m_members.size());
    }
    bool joined = false;
    Boxes kept;
    for (CGRectangle* box : candidates) {
        double const e = edge(box);
        if (reference - m_tolerance <= e && e <= reference + m_tolerance && !Contains(m_members, box)) {
            AddElement(box);
            joined = true;
            if (remove)
                continue;
        }
        kept.push_back(box);
    }
    // What did not join stays in the caller's list in its old order, ready to be offered to
    // another group.
    if (remove)
        candidates.swap(kept);
    AdaptSizeAndPosition();
    AnzahlElemente();
    return joined;
}

void CGTextBoxGridGroup::NeuAufbauen() {
    // Copied because Leeren empties m_members. Gathering then starts from the first box in sorted
    // order, so a former member can drop out: with a tolerance of 0.2 and the leftmost top at 1.0,
    // a box at 1.5 is no longer taken.
    Boxes copy = m_members;
    Leeren();
    if (m_independent)
        for (CGRectangle* box : TextBoxesBelow(*this))
            if (!Contains(copy, box))
                copy.push_back(box);
    NachPositionSortieren(m_row, copy);
    Einsammeln(copy, false);
}

void CGTextBoxGridGroup::Leeren(std::vector<CGraphMod*> const* scope) {
    // The copy outlives the clearing below. All registrations are withdrawn before any box is
    // deleted, so the deletions find this group no longer registered. Without a scope, no box is
    // deleted.
    Boxes const members = m_members;
    for (CGRectangle* box : members)
        box->UnRegisterGraphModUser(this);
    m_members.clear();
    if (scope != nullptr)
        for (CGRectangle* box : members) {
            bool inside = false;
            // A box counts as inside when it is a scope module itself or is found below one by
            // name; comparing the pointer rules out another module of the same name.
            for (CGraphMod* mod : *scope)
                inside = inside || mod == box || mod->FindModule(box->Name(), nullptr, -1) == box;
            if (auto* parent = dynamic_cast<CGraphMod*>(box->ContainerModule()); inside && parent != nullptr)
                parent->SubmodulLoeschen(box, true);
        }
    AnzahlElemente();
}

// ---- Arranging ----

void CGTextBoxGridGroup::Ausrichten(Boxes const& boxes) const {
    if (boxes.empty())
        return;
    // The first box is the model: a row takes over its top and keeps each left edge, a column the
    // reverse.
    CGRectangle const* first = boxes.front();
    for (CGRectangle* box : boxes)
        box->SetPos(m_row ? box->XPos() : first->XPos(), m_row ? first->YPos() : box->YPos());
}

void CGTextBoxGridGroup::GleicheGroesse(Boxes const& boxes) const {
    if (boxes.empty())
        return;
    CGRectangle const* first = boxes.front();
    for (CGRectangle* box : boxes)
        box->SetSize(first->Width(), first->Height());
}

void CGTextBoxGridGroup::Verteilen(Boxes const& boxes) const {
    if (boxes.empty())
        return;
    double start = m_row ? boxes.front()->XPos() : boxes.front()->YPos();
    double sum = 0;
    for (CGRectangle const* box : boxes) {
        start = std::min<double>(start, m_row ? box->XPos() : box->YPos());
        sum += m_row ? box->Width() : box->Height();
    }
    // The step is the average extent, so the starting edges are evenly spaced, not the gaps.
    // Widths 2, 3 and 4 starting at 1 give a step of 3 and left edges 1, 4 and 7; the first box
    // ends at 3, leaving a gap of 1.
    double const step = sum / static_cast<double>(boxes.size());
    double place = start;
    for (CGRectangle* box : boxes) {
        if (m_row)
            box->SetPos(static_cast<float>(place), box->YPos());
        else
            box->SetPos(box->XPos(), static_cast<float>(place));
        place += step;
    }
}

void CGTextBoxGridGroup::MaxGroesse(Boxes const& boxes) const {
    if (boxes.empty())
        return;
    float left = 0, top = 0, right = 0, bottom = 0;
    // Taken once before the loop, because the loop changes the very edges it is computed from.
    Bounds(boxes, left, top, right, bottom);
    for (CGRectangle* box : boxes) {
        if (m_row) {
            box->SetPos(box->XPos(), top);
            box->SetSize(box->Width(), bottom - top);
        } else {
            box->SetPos(left, box->YPos());
            box->SetSize(right - left, box->Height());
        }
    }
    // Each box is stretched to the start of the next, so the list must be in position order or a
    // size turns negative. Lefts 0, 3 and 7 give widths 3 and 4; the last box keeps its width.
    for (std::size_t i = 0; i + 1 < boxes.size(); ++i) {
        CGRectangle* box = boxes[i];
        CGRectangle const* next = boxes[i + 1];
        if (m_row)
            box->SetSize(next->XPos() - box->XPos(), box->Height());
        else
            box->SetSize(box->Width(), next->YPos() - box->YPos());
    }
}

CGTextBoxGridGroup::Boxes CGTextBoxGridGroup::Bereich() {
    // Sorts the member list itself, so that m_from and m_to count places from the left or the top.
    NachPositionSortieren(m_row, m_members);
    Boxes range;
    TeilListeHolen(range, m_members, m_from, m_to);
    return range;
}

void CGTextBoxGridGroup::Halbieren(bool second) {
    for (CGRectangle* box : Bereich()) {
        if (m_row) {
            // Read before the box changes. A row box with top 2 and height 4 becomes height 2, at
            // top 2 for the first half or 4 for the second.
            float const half = box->Height() / 2;
            if (second)
                box->SetPos(box->XPos(), box->YPos() + half);
            box->SetSize(box->Width(), half);
        } else {
            float const half = box->Width() / 2;
            if (second)
                box->SetPos(box->XPos() + half, box->YPos());
            box->SetSize(half, box->Height());
        }
    }
}

void CGTextBoxGridGroup::AdaptSizeAndPosition() {
    float left = 0, top = 0, right = 0, bottom = 0;
    // A group without members keeps its present frame.
    if (!Bounds(m_members, left, top, right, bottom))
        return;
    float const inset = Border() + FrameWidth();
    Place(*this, left - inset, top - inset, right - left + 2 * inset, bottom - top + 2 * inset);
}

bool CGTextBoxGridGroup::Bounds(Boxes const& boxes, float& left, float& top, float& right, float& bottom) {
    if (boxes.empty())
        return false;
    left = boxes.front()->XPos();
    top = boxes.front()->YPos();
    right = left + boxes.front()->Width();
    bottom = top + boxes.front()->Height();
    for (CGRectangle const* box : boxes) {
        left = std::min(left, box->XPos());
        top = std::min(top, box->YPos());
        right = std::max(right, box->XPos() + box->Width());
        bottom = std::max(bottom, box->YPos() + box->Height());
    }
    return true;
}

// Also drops duplicates and, given a filter, boxes missing from it, so the list may come back
// shorter. Boxes with equal edges keep their order.
void CGTextBoxGridGroup::NachPositionSortieren(bool byLeft, Boxes& boxes, Boxes const* filter) {
    Boxes sorted;
    sorted.reserve(boxes.size());
    for (CGRectangle* box : boxes) {
        if ((filter != nullptr && !Contains(*filter, box)) || Contains(sorted, box))
            continue;
        sorted.push_back(box);
    }
    std::stable_sort(sorted.begin(), sorted.end(), [byLeft](CGRectangle const* a, CGRectangle const* b) {
        return byLeft ? a->XPos() < b->XPos() : a->YPos() < b->YPos();
    });
    boxes.swap(sorted);
}

void CGTextBoxGridGroup::TeilListeHolen(Boxes& target, Boxes const& source, int from, int to) {
    // A negative end means the last place and a larger one is cut to it: 1 to 9 of five boxes
    // gives places 1 to 4. The size is cast before subtracting, so an empty source gives -1 and
    // the loop does not run.
    int const last = to < 0 ? static_cast<int>(source.size()) - 1 : std::min(to, static_cast<int>(source.size()) - 1);
    for (int i = std::max(from, 0); i <= last; ++i)
        if (!Contains(target, source[static_cast<std::size_t>(i)]))
            target.push_back(source[static_cast<std::size_t>(i)]);
}

void CGTextBoxGridGroup::Place(CGRectangle& box, float x, float y, float width, float height) {
    // Mitverschieben is 0 while the box is moved and sized, and gets its former value back
    // afterwards.
    int const moveAlong = box.Mitverschieben();
    box.SetMitverschieben(0);
    box.SetPos(x, y);
    box.SetSize(width, height);
    box.SetMitverschieben(moveAlong);
}

CGTextBoxGridGroup::Boxes CGTextBoxGridGroup::TextBoxesBelow(CModule& module) {
    Boxes found;
    CollectTextBoxes(module, found);
    return found;
}

// ---- Drawing and texts ----

void CGTextBoxGridGroup::ToMembers(std::function<void(CGTextBox&)> const& change) {
    // Walks a copy, so the loop stays valid if a change alters the member list.
    for (CGRectangle* box : Boxes(m_members))
        if (auto* member = dynamic_cast<CGTextBox*>(box)) {
            change(*member);
            member->UpdatePropertyDialog();
        }
}

void CGTextBoxGridGroup::ParentWillBeDrawn(CDC* dc) {
    CGTextBox::ParentWillBeDrawn(dc);
    AdaptSizeAndPosition();
}

// Calls CGFrame directly and so bypasses the drawing of CGTextBox.
void CGTextBoxGridGroup::DrawMe(CDC* dc) { CGFrame::DrawMe(dc); }

void CGTextBoxGridGroup::SetTextStr(CString text) {
    // An unchanged text stops here, so members that have since been given texts of their own keep
    // them. Colour, font and alignment are passed on without such a test.
    if (TranslateLineFeeds(text, false) == Text())
        return;
    CGTextBox::SetTextStr(text);
    for (CGRectangle* box : Boxes(m_members))
        if (auto* member = dynamic_cast<CGTextBox*>(box))
            member->SetTextStr(text);
}

void CGTextBoxGridGroup::SetTextColor(unsigned long colour) {
    CGTextBox::SetTextColor(colour);
    ToMembers([&](CGTextBox& member) { member.SetTextColor(colour); });
}

void CGTextBoxGridGroup::SetTextFont(LOGFONTW font) {
    CGTextBox::SetTextFont(font);
    ToMembers([&](CGTextBox& member) { member.SetTextFont(font); });
}

void CGTextBoxGridGroup::SetAlignment(unsigned int alignment) {
    CGTextBox::SetAlignment(alignment);
    ToMembers([&](CGTextBox& member) { member.SetAlignment(alignment); });
}
