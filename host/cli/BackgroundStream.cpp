// BackgroundStream.cpp: the block pool and the two worker threads.
#include "BackgroundStream.h"

#include <algorithm>

namespace
{
    // Enough to ride out a slow read or write without holding much: four
    // blocks of stereo are 1 MB.
    constexpr int blocksInFlight = 4;
}

host::BlockHandover::BlockHandover (int numChannels, int numBlocks)
    : blocks (static_cast<size_t> (numBlocks))
{
    for (auto& block : blocks)
    {
        block.channels.assign (static_cast<size_t> (numChannels), std::vector<float> (streamBlockFrames));
        for (auto& channel : block.channels)
            block.pointers.push_back (channel.data());
        free.push_back (&block);
    }
}

host::BlockHandover::Block* host::BlockHandover::takeFree()
{
    std::unique_lock<std::mutex> guard (lock);
    // A cancel outranks free blocks: once cancelled, the producer gets null even when blocks are
    // waiting in the free queue.
    changed.wait (guard, [this] { return cancelled || ! free.empty(); });
    if (cancelled)
        return nullptr;
    auto* block = free.front();
    free.pop_front();
    return block;
}

host::BlockHandover::Block* host::BlockHandover::takeFull()
{
    std::unique_lock<std::mutex> guard (lock);
    // After finish, the blocks still full are handed out first. Null comes only when no full block
    // is left, or at once on a cancel even with full blocks remaining.
    changed.wait (guard, [this] { return cancelled || finished || ! full.empty(); });
    if (cancelled || full.empty())
        return nullptr;
    auto* block = full.front();
    full.pop_front();
    return block;
}

void host::BlockHandover::putFull (Block* block)
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        full.push_back (block);
    }
    // The notify comes after the lock is released. It wakes every waiter, because producer and
    // consumer wait on the same condition variable for different queues.
    changed.notify_all();
}

void host::BlockHandover::putFree (Block* block)
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        free.push_back (block);
    }
    changed.notify_all();
}

void host::BlockHandover::finish()
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        finished = true;
    }
    changed.notify_all();
}

void host::BlockHandover::cancel()
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        cancelled = true;
    }
    changed.notify_all();
}

//==============================================================================
host::ReadAhead::ReadAhead (AudioSource& sourceToRead)
    : source (sourceToRead), handover (sourceToRead.numChannels(), blocksInFlight), worker ([this] { readBlocks(); })
{
}

host::ReadAhead::~ReadAhead()
{
    handover.cancel();
    worker.join();
}

void host::ReadAhead::readBlocks()
{
    // The loop also ends when the destructor's cancel makes takeFree answer null.
    while (auto* block = handover.takeFree())
    {
        try
        {
            block->frames = source.read (block->pointers.data(), streamBlockFrames);
        }
        catch (...)
        {
            // The failure is stored before finish() takes the handover's lock. The zero frames
            // then end the loop, so a source error looks like an end, and read() tells them apart
            // by `failure`.
            failure = std::current_exception();
            block->frames = 0;
        }
        if (block->frames <= 0)
            break;
        handover.putFull (block);
    }
    // Seen by the reader only after it finds no full block left, through the handover's lock.
    handover.finish();
}

int host::ReadAhead::read (float* const* channels, int maxFrames)
{
    // A block goes back to the pool only on the call after its last frames were copied out, once
    // position has reached its frame count.
    if (current != nullptr && position == current->frames)
    {
        handover.putFree (current);
        current = nullptr;
    }
    if (current == nullptr)
    {
        current = handover.takeFull();
        position = 0;
        if (current == nullptr)
        {
            if (failure)
                std::rethrow_exception (failure);
            return 0;
        }
    }

    // A read may answer fewer than maxFrames before the end. Example: with position 32000 in a
    // block of 32768 and maxFrames 1000, it copies 768; the next call frees that block and takes
    // the next.
    const int frames = std::min (maxFrames, current->frames - position);
    for (size_t channel = 0; channel < current->channels.size(); ++channel)
        std::copy_n (current->channels[channel].begin() + position, frames, channels[channel]);
    position += frames;
    return frames;
}

//==============================================================================
host::WriteBehind::WriteBehind (AudioSink& sinkToWrite, int numChannels)
    : sink (sinkToWrite), channels (numChannels), handover (numChannels, blocksInFlight),
      worker ([this] { writeBlocks(); })
{
}

host::WriteBehind::~WriteBehind()
{
    // Cancelling ends the writer's wait even with full blocks not yet written, so destroying
    // without finish() drops them. The joinable test covers finish() having already joined.
    handover.cancel();
    if (worker.joinable())
        worker.join();
}

void host::WriteBehind::writeBlocks()
{
    while (auto* block = handover.takeFull())
    {
        try
        {
            sink.write (block->pointers.data(), block->frames);
        }
        catch (...)
        {
            // Seen by the writer once the cancel has woken it, through the handover's lock.
            failure = std::current_exception();
            // The cancel wakes a write() waiting in takeFree, which then rethrows this failure.
            handover.cancel();
            return;
        }
        handover.putFree (block);
    }
}

void host::WriteBehind::write (const float* const* source, int frames)
{
    // Frames beyond one block are split. Example: 70000 frames go as blocks of 32768, 32768 and
    // 4464.
    for (int start = 0; start < frames; start += streamBlockFrames)
    {
        auto* block = handover.takeFree();
        if (block == nullptr) // only the writing thread's failure cancels while blocks are written
            std::rethrow_exception (failure);
        block->frames = std::min (streamBlockFrames, frames - start);
        for (int channel = 0; channel < channels; ++channel)
            std::copy_n (source[channel] + start, block->frames, block->pointers[static_cast<size_t> (channel)]);
        handover.putFull (block);
    }
}

void host::WriteBehind::finish()
{
    // Finishing lets the worker drain every full block before takeFull answers null. Joining then
    // makes `failure` readable here without the lock.
    handover.finish();
    worker.join();
    if (failure)
        std::rethrow_exception (failure);
}
