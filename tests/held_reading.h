// Holds the window's background readings for a test: the index of a map file being opened, or a
// pack's file being read as levels.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include "mapreader.h"
#include "mapreading.h"
#include "packfile.h"

// Makes a background reading wait after each chunk until the test lets it go on, so the test sees
// the progress line, uses the window and cancels while the file is being read. Declared after the
// session, so it lets the reading go on before the window waits for it at its end.
class ReadingGate {
public:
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

protected:
    struct Gate {
        std::mutex mutex;
        std::condition_variable changed;
        bool open = false;
        int chunks = 0;
        int finished = 0;
    };

    // Reads with read (a function of the control it reads with) in small chunks, each waiting at
    // the gate. A small file, read at once on the window's thread, is read as it comes.
    template <typename Read>
    static auto ReadHeld(const std::shared_ptr<Gate>& gate, const rb::MapScanControl& control, Read read)
    {
        if (!control.progress)
            return read(control);
        rb::MapScanControl held = control;
        held.chunkBytes = 64 << 10;
        held.progress = [gate, &control](uint64_t done, uint64_t total) {
            control.progress(done, total);
            std::unique_lock lock(gate->mutex);
            ++gate->chunks;
            gate->changed.wait(lock, [&] { return gate->open; });
        };
        auto result = read(held);
        std::lock_guard lock(gate->mutex);
        ++gate->finished;
        return result;
    }

    std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
};

// The index of a map file opened on the map tab.
class HeldReading : public ReadingGate {
public:
    HeldReading()
    {
        MapReading::SetIndexFunction([gate = gate_](const std::string& path, const rb::MapScanControl& control) {
            return ReadHeld(gate, control, [&](const rb::MapScanControl& c) { return rb::IndexMapFile(path, c); });
        });
    }
    ~HeldReading()
    {
        LetGo();
        MapReading::SetIndexFunction({});
    }
};

// A pack's file read as levels on the Levels tab.
class HeldPackReading : public ReadingGate {
public:
    HeldPackReading()
    {
        MapReading::SetLevelsFunction([gate = gate_](const QString& path, const rb::MapScanControl& control) {
            return ReadHeld(gate, control, [&](const rb::MapScanControl& c) { return pack::ReadLevels(path, c); });
        });
    }
    ~HeldPackReading()
    {
        LetGo();
        MapReading::SetLevelsFunction({});
    }
};
