// The renderer's own few threads: run(n, task) calls task(0..n-1) spread over
// the calling thread and the workers and returns when all are done. Only the
// raster and the decoding of pictures use it; the game's logic never runs here.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

class RasterPool {
public:
    // The pool the renderers share, made on first use and kept to the end of the program
    // (renderers may still draw while static objects are destroyed).
    static RasterPool& shared();

    RasterPool() = default;
    ~RasterPool();
    RasterPool(const RasterPool&) = delete;
    RasterPool& operator=(const RasterPool&) = delete;

    // Threads that take part in a run, the caller included; 0 gives the machine's default (the
    // processors the process may use, at most kMaxDefaultThreads). Workers start on the first run.
    void setThreads(int threads);
    int getThreads() const { return _threads; }
    static constexpr int kMaxDefaultThreads = 8;

    void run(int tasks, const std::function<void(int)>& task);

private:
    void startWorkers();
    void stopWorkers();
    void workerLoop();
    // Takes and runs tasks of the current run until none are left.
    void drain(const std::function<void(int)>& task);

    int _threads = defaultThreads();
    static int defaultThreads();

    std::mutex _runLock; // one run at a time
    std::mutex _mutex;
    std::condition_variable _wake, _done;
    std::vector<std::thread> _workers;
    const std::function<void(int)>* _task = nullptr;
    int _taskCount = 0;
    std::atomic<int> _next{0};
    int _unfinished = 0; // tasks of the current run not yet finished
    int _inside = 0;     // workers still working on the current run
    std::uint64_t _generation = 0;
    bool _stop = false;
};

} // namespace eng
