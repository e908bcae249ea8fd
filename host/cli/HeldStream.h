// HeldStream.h: a pipe, FIFO or device copied whole into a file no one else sees before it is read, so that a stream is read exactly as its file would be.
#pragma once

#include "AbruptEnd.h"
#include "FilePaths.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <system_error>

namespace host
{
    // Copies a stream to its end into an unnamed file (O_TMPFILE) in a folder,
    // which vanishes with its descriptor however the process ends. Where the
    // file system makes no unnamed files, into a TemporaryFile there instead,
    // which every way out but SIGKILL removes. Memory stays that of one block.
    class HeldStream
    {
    public:
        // Copies `stream` into a file in `folder`, which stays open while this
        // exists (so that a named file is removed from it, wherever it goes). Each read
        // of the stream is an UnboundedWait, which a signal ends at once; after
        // each block `afterBlock` is told the bytes held so far, and may throw
        // to stop. Throws std::system_error with the error of a read, and
        // HeldStream::NoRoom when the folder cannot be opened or the file cannot
        // be made or written (a full disk, a file size limit).
        HeldStream (int stream, const std::string& folder, const std::function<void (uint64_t bytesHeld)>& afterBlock);
        HeldStream (const HeldStream&) = delete;
        HeldStream& operator= (const HeldStream&) = delete;

        struct NoRoom : std::system_error
        {
            using std::system_error::system_error;
        };

        // Open for reading, from byte 0.
        int descriptor() const noexcept;
        uint64_t size() const noexcept { return bytes; }

    private:
        // Closed however the constructor ends.
        struct Unnamed
        {
            int descriptor = -1;
            ~Unnamed();
        };

        std::optional<OpenFolder> folder;
        Unnamed unnamed;
        std::optional<TemporaryFile> named;
        uint64_t bytes = 0;
    };
}
