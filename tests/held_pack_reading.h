// Holds the window's background reading of a pack's file for a test.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include "mapreading.h"
#include "packfile.h"

// Makes the window's background reading of a pack's file wait after each chunk until the test lets
// it go on, so the test sees the progress line, uses the window and cancels while the file is
// being read. Declared after the session, so it lets the reading go on before the window waits
// for it at its end.
class HeldPackReading {
public:
    HeldPackReading()
    {
        MapReading::SetLevelsFunction([gate = gate_](const QString& path, const rb::MapScanControl& control) {
            if (!control.progress)
                return pack::ReadLevels(path, control);  // a small file, read at once on the window's thread
            rb::MapScanControl held = control;
            held.chunkBytes = 64 << 10;
            held.progress = [gate, &control](uint64_t done, uint64_t total) {
                control.progress(done, total);
                std::unique_lock lock(gate->mutex);
                ++gate->chunks;
                gate->changed.wait(lock, [&] { return gate->open; });
            };
            pack::ReadResult read = pack::ReadLevels(path, held);
            std::lock_guard lock(gate->mutex);
            ++gate->finished;
            return read;
        });
    }
    ~HeldPackReading()
    {
        LetGo();
        MapReading::SetLevelsFunction({});
    }
    void LetGo()
    {
        std::lock_guard lock(gate_->mutex);
        gate_->open = true;
        gate_->changed.notify_all();
    }
    int Chunks() const
    {
        std::lock_guard lock(gate_->mutex);
        return gate_->chunks;
    }
    // Readings on the worker thread that have returned.
    int Finished() const
    {
        std::lock_guard lock(gate_->mutex);
        return gate_->finished;
    }

private:
    struct Gate {
        std::mutex mutex;
        std::condition_variable changed;
        bool open = false;
        int chunks = 0;
        int finished = 0;
    };
    std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
};
