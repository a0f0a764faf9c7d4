/*
 * Binds each style's functions into one row. Rows and names are both indexed by STYLE_..., so
 * their order must follow that enum.
 */
#include "search/style.h"

#include "search/classic/classic.h"
#include "search/modern/evaluate.h"
#include "search/modern/modern.h"

const SearchStyle STYLES[STYLE_COUNT] = {
    {StartClassic, ClassicIteration, ClassicTimeUp, ClassicEvaluate, nullptr, ForgetClassic},
    {StartModern, ModernIteration, ModernTimeUp, ModernEvaluateAlone, ExplainModern, ForgetModern},
};

const char* const STYLE_NAME[STYLE_COUNT + 1] = {"classic", "modern", nullptr};
