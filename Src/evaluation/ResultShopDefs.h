#pragma once
// The verdict kinds of the whole system: the result of a test step, a location or a test object,
// the colour views draw it in, the measuring state of a test step, and how a result request
// answers a test step that was not evaluated.

namespace QuarnDefs {

enum result_t : int {
    result_bad = 0,
    result_good = 1,
    result_not_evaluated = 2,
    result_system_error = 3
};

enum result_color_t : int {
    color_grey = 0,
    color_green = 1,
    color_yellow = 2,
    color_orange = 3,
    color_red = 4,
    color_magenta = 5,
    color_blue = 6
};

}  // namespace QuarnDefs

namespace QEval {

enum measure_state_t : int {
    measure_idle = 0,
    measure_done = 1,
    measure_mode_begun = 2,
    measure_running = 3,
    measure_cancelled = 4
};

enum not_eval_interpretation_t : int {
    not_eval_stays = 0,
    not_eval_good = 1,
    // Answers bad and records a not-evaluated error entry.
    not_eval_bad = 2
};

}  // namespace QEval
