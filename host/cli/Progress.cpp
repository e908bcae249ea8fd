// Progress.cpp: percentages, or amounts in their unit when the total is unknown, in steps that suit where they go.
#include "Progress.h"

#include <algorithm>
#include <iostream>
#include <utility>

namespace
{
    // Shorter jobs are over before progress would help.
    constexpr int64_t secondsBeforeProgress = 10;
    constexpr int64_t megabytesBeforeProgress = 16;
    // Away from a terminal, a line per this many percent of a known total.
    constexpr int64_t percentPerLine = 10;
}

host::Progress::Progress (std::string what, std::optional<int64_t> totalDone, double unitOfDone, std::string nameOfUnit, int64_t shownFromFigure,
                          bool onTerminal)
    : label (std::move (what)), total (totalDone), unit (unitOfDone), unitName (std::move (nameOfUnit)), shownFrom (shownFromFigure),
      terminal (onTerminal)
{
}

host::Progress host::Progress::ofRender (std::optional<int64_t> totalFrames, double sampleRate, bool onTerminal)
{
    return Progress ("Rendering", totalFrames, sampleRate, " s of audio", secondsBeforeProgress, onTerminal);
}

host::Progress host::Progress::ofStream (const std::string& name, bool onTerminal)
{
    return Progress ("Reading " + name, std::nullopt, 1 << 20, " MB", megabytesBeforeProgress, onTerminal);
}

host::Progress::~Progress()
{
    if (terminal && lastShown >= 0)
        std::cerr << "\n";
}

void host::Progress::update (int64_t done)
{
    const auto amount = static_cast<double> (total.value_or (done)) / unit;
    if (total ? amount <= static_cast<double> (shownFrom) : amount < static_cast<double> (shownFrom))
        return;
    const auto figure = total ? std::min<int64_t> (100, 100 * done / std::max<int64_t> (*total, 1)) : static_cast<int64_t> (amount);
    const bool due = terminal ? figure != lastShown
                              : total ? lastShown < 0 || figure / percentPerLine != lastShown / percentPerLine
                                      : lastShown < 0 || figure >= 2 * lastShown;
    if (! due)
        return;
    lastShown = figure;

    const auto text = label + ": " + std::to_string (figure) + (total ? "%" : unitName);
    if (terminal)
        std::cerr << "\r" << text << std::flush;
    else
        std::cerr << text << std::endl;
}
