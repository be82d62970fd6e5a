#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace kestrune::test
{
/** A host's audio thread: runs one block after another, about as often as 512 samples at
    44.1 kHz last, from construction until destruction. The block function gets the block's
    index, so that it can move automation from block to block. */
class BlockRunner
{
public:
    explicit BlockRunner (std::function<void (int blockIndex)> runOneBlock)
        : thread (
              [this, run = std::move (runOneBlock)]
              {
                  for (int index = 0; !stopping.load(); ++index)
                  {
                      run (index);
                      blocks.store (index + 1);
                      std::this_thread::sleep_for (std::chrono::milliseconds (5));
                  }
              })
    {
    }

    ~BlockRunner()
    {
        stopping.store (true);
        thread.join();
    }

    BlockRunner (const BlockRunner&) = delete;
    BlockRunner& operator= (const BlockRunner&) = delete;

    int blocksRun() const noexcept { return blocks.load(); }

private:
    std::atomic<bool> stopping { false };
    std::atomic<int> blocks { 0 };
    std::thread thread;
};
} // namespace kestrune::test
