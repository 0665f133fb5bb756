/*
 * Turns a client size into positions, a common size and a look for nine buttons. Compute asks
 * PlanFor for the arrangement that suits the width-to-height ratio, walks its lines to place each
 * button, and passes the resulting button size to LookOf.
 */
#include "main-application/ManualControlLayout.h"

#include <cstddef>
#include <vector>

namespace manual_control {

namespace {

// Placement order: the buttons of each row (or column), in order.
using Lines = std::vector<std::vector<int>>;

struct Plan {
    Arrangement arrangement;
    float w;
    float h;
    bool byRows;
    Lines lines;
};

// cy must not be 0, which Compute ensures. Limits are exclusive: a ratio of exactly 5 gives two
// rows.
Plan PlanFor(int cx, int cy) {
    const float fx = static_cast<float>(cx);
    const float fy = static_cast<float>(cy);
    const float ratio = fx / fy;
    if (ratio > 5.0f)
        return {Arrangement::Row, fx / 9.0f, fy, true, {{0, 1, 2, 3, 4, 5, 6, 7, 8}}};
    if (ratio > 3.0f)
        return {Arrangement::TwoRows, fx * 0.2f, fy * 0.5f, true, {{0, 1, 2, 3}, {4, 5, 6, 7, 8}}};
    if (ratio > 1.0f)
        return {Arrangement::Grid, fx * 0.33333f, fy * 0.33333f, true, {{0, 4, 5}, {1, 2, 3}, {6, 7, 8}}};
    // The longer line sets the cell size: five buttons in the second column make each cell a fifth
    // of the height.
    if (ratio > 0.35f)
        return {Arrangement::TwoColumns, fx * 0.5f, fy * 0.2f, false, {{0, 1, 4, 6}, {2, 3, 5, 7, 8}}};
    return {Arrangement::Column, fx, fy / 9.0f, false, {{0, 1, 2, 3, 4, 5, 6, 7, 8}}};
}

}  // namespace

Look LookOf(int bw, int bh) {
    Look look;
    look.wide = bw > (5 * bh) / 2;
    // A wide button needs 80 pixels of width for captions; any other needs 60 both ways.
    look.captions = !(look.wide && bw < 80) && !(!look.wide && (bh < 60 || bw < 60));
    look.font = bh > 90 && bw > 125 ? 2 : bh > 75 && bw > 80 ? 1 : 0;
    return look;
}

Layout Compute(int cx, int cy) {
    Layout layout;
    if (cx < 10 || cy < 10)
        return layout;
    const Plan plan = PlanFor(cx, cy);
    layout.arrangement = plan.arrangement;
    layout.cellWidth = plan.w;
    layout.cellHeight = plan.h;
    // For 600 x 300 the grid cell is about 199.998 x 99.999, so the margins are 19 and 9 and the
    // buttons 161 x 81.
    const int mx = static_cast<int>(plan.w * 0.1f);
    const int my = static_cast<int>(plan.h * 0.1f);
    layout.buttonWidth = static_cast<int>(plan.w) - 2 * mx;
    layout.buttonHeight = static_cast<int>(plan.h) - 2 * my;
    float x = static_cast<float>(mx);
    float y = static_cast<float>(my);
    for (const std::vector<int>& line : plan.lines) {
        // The position stays a float and is truncated only when stored, so rounding does not add
        // up: x becomes 19, 218 and 418 in that grid.
        for (int button : line) {
            layout.x[static_cast<size_t>(button)] = static_cast<int>(x);
            layout.y[static_cast<size_t>(button)] = static_cast<int>(y);
            if (plan.byRows)
                x += plan.w;
            else
                y += plan.h;
        }
        if (plan.byRows) {
            x = static_cast<float>(mx);
            y += plan.h;
        } else {
            y = static_cast<float>(my);
            x += plan.w;
        }
    }
    layout.look = LookOf(layout.buttonWidth, layout.buttonHeight);
    return layout;
}

const char* Name(Arrangement arrangement) {
    switch (arrangement) {
    case Arrangement::Row: return "row";
    case Arrangement::TwoRows: return "two-rows";
    case Arrangement::Grid: return "grid";
    case Arrangement::TwoColumns: return "two-columns";
    case Arrangement::Column: return "column";
    default: return "none";
    }
}

}  // namespace manual_control
