// HeldStream.cpp: O_TMPFILE or a named temporary file, filled by read and write in blocks of a megabyte.
#include "HeldStream.h"
#include "Interruption.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace
{
    // Large enough that the system calls vanish beside the copying.
    constexpr size_t copiedAtOnce = 1 << 20;

    // Whether openat's error means only that the file system makes no unnamed files.
    bool noUnnamedFiles (int error)
    {
        return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
    }
}

host::HeldStream::HeldStream (int stream, const std::string& folderPath, const std::function<void (uint64_t)>& afterBlock)
{
    try
    {
        folder.emplace (folderPath);
    }
    catch (const std::system_error& error)
    {
        throw NoRoom (error.code());
    }
    unnamed.descriptor = ::openat (folder->descriptor(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (unnamed.descriptor < 0 && noUnnamedFiles (errno))
    {
        try
        {
            createTemporaryFile (named, folder->descriptor(), 0600);
        }
        catch (const std::system_error& error)
        {
            throw NoRoom (error.code());
        }
    }
    else if (unnamed.descriptor < 0)
    {
        throw NoRoom (errno, std::generic_category());
    }

    std::vector<char> block (copiedAtOnce);
    for (;;)
    {
        ssize_t got = 0;
        {
            const UnboundedWait waiting; // a stalled writer may never send more
            got = ::read (stream, block.data(), block.size());
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw std::system_error (errno, std::generic_category());
        if (got == 0)
            return;
        for (ssize_t done = 0; done < got;)
        {
            const auto written = ::write (descriptor(), block.data() + done, static_cast<size_t> (got - done));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                throw NoRoom (written == 0 ? ENOSPC : errno, std::generic_category());
            done += written;
        }
        bytes += static_cast<uint64_t> (got);
        afterBlock (bytes);
    }
}

host::HeldStream::Unnamed::~Unnamed()
{
    if (descriptor >= 0)
        ::close (descriptor);
}

int host::HeldStream::descriptor() const noexcept
{
    return unnamed.descriptor >= 0 ? unnamed.descriptor : named->descriptor();
}
