// Progress.h: how far a long job has got, told on standard error: a render's share of its input, or how much of a stream has been held.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace host
{
    // On a terminal, one line rewritten in place as the figure changes
    // ("Rendering: 42%", "Reading -: 130 MB"); elsewhere, such as a log or a
    // pipe, a plain line now and then: at every tenth of a known total, else at
    // the first figure shown and whenever it has doubled since the last line.
    class Progress
    {
    public:
        // A render of `totalFrames` (nothing when that is not known), shown for
        // inputs over 10 s or, without a total, once 10 s are done: in percent,
        // or in seconds of audio.
        static Progress ofRender (std::optional<int64_t> totalFrames, double sampleRate, bool onTerminal);
        // A stream held as it comes, of a length not known: shown once 16 MB have come, in MB.
        static Progress ofStream (const std::string& name, bool onTerminal);

        // Ends the line a terminal shows.
        ~Progress();
        Progress (const Progress&) = delete;
        Progress& operator= (const Progress&) = delete;

        void update (int64_t done);

    private:
        Progress (std::string label, std::optional<int64_t> total, double unit, std::string unitName, int64_t shownFrom, bool onTerminal);

        std::string label;
        std::optional<int64_t> total;
        double unit;          // of `done` in a figure shown without a total
        std::string unitName; // after such a figure
        int64_t shownFrom;    // in figures shown
        bool terminal;
        int64_t lastShown = -1;
    };
}
