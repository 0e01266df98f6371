#include "engine/render/RasterPool.h"

#include <algorithm>
#include <fstream>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sched.h>

namespace eng {

RasterPool& RasterPool::shared() {
    static RasterPool* pool = new RasterPool();
    return *pool;
}

RasterPool::~RasterPool() {
    stopWorkers();
}

namespace {

// The processors this process may run on: its affinity, and a container's CPU quota if it has one
// (cgroup v2 "cpu.max": quota and period in microseconds, or "max"). More threads than that would
// only take turns.
int usableProcessors() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return 1; // a page that is not cross-origin isolated has no threads
#elif defined(__EMSCRIPTEN__)
    // The browser's processor count, capped at the workers the page starts with the game: a
    // thread beyond them would wait for the main thread to start one, which waits for it.
    return std::min(int(std::thread::hardware_concurrency()), MM_WEB_MAX_THREADS);
#else
    int n = int(std::thread::hardware_concurrency());
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) n = CPU_COUNT(&set);
    std::ifstream quota("/sys/fs/cgroup/cpu.max");
    long long q = 0, period = 0;
    if (quota >> q >> period && q > 0 && period > 0) n = std::min<long long>(n, (q + period - 1) / period);
    return n;
#endif
}

} // namespace

int RasterPool::defaultThreads() {
    return std::clamp(usableProcessors(), 1, kMaxDefaultThreads);
}

void RasterPool::setThreads(int threads) {
    std::lock_guard<std::mutex> run(_runLock);
    const int n = threads > 0 ? threads : defaultThreads();
    if (n == _threads) return;
    stopWorkers();
    _threads = n;
}

void RasterPool::startWorkers() {
    _stop = false;
#if defined(__GLIBC__)
    // What the workers allocate (a few rows for blends, small decoded pictures) is mostly freed
    // by the game's thread: in one heap for all threads, the room freed is used again, where
    // heaps of the workers' own kept it (3 MB more at the peak of a playthrough).
    static const bool oneHeap = mallopt(M_ARENA_MAX, 1) != 0;
    (void)oneHeap;
#endif
    for (int i = int(_workers.size()); i < _threads - 1; ++i)
        _workers.emplace_back([this] { workerLoop(); });
}

void RasterPool::stopWorkers() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    for (std::thread& t : _workers)
        t.join();
    _workers.clear();
}

void RasterPool::drain(const std::function<void(int)>& task) {
    for (int i = _next.fetch_add(1); i < _taskCount; i = _next.fetch_add(1)) {
        task(i);
        std::lock_guard<std::mutex> lock(_mutex);
        if (--_unfinished == 0) _done.notify_all();
    }
}

void RasterPool::workerLoop() {
    std::uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        _wake.wait(lock, [&] { return _stop || _generation != seen; });
        if (_stop) return;
        seen = _generation;
        const std::function<void(int)>* task = _task;
        if (!task) continue; // woke after that run was over
        ++_inside;
        lock.unlock();
        drain(*task);
        lock.lock();
        // The caller waits for every worker to leave, so the next run never meets this one's task.
        if (--_inside == 0) _done.notify_all();
    }
}

void RasterPool::run(int tasks, const std::function<void(int)>& task) {
    if (tasks <= 0) return;
    std::lock_guard<std::mutex> run(_runLock);
    if (_threads <= 1 || tasks == 1) {
        for (int i = 0; i < tasks; ++i)
            task(i);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (int(_workers.size()) < _threads - 1) startWorkers();
        _task = &task;
        _taskCount = tasks;
        _next = 1; // the first task is the caller's own (the largest, where sizes differ)
        _unfinished = tasks;
        ++_generation;
    }
    _wake.notify_all();
    task(0);
    {
        std::lock_guard<std::mutex> lock(_mutex);
        --_unfinished;
    }
    drain(task);
    std::unique_lock<std::mutex> lock(_mutex);
    _done.wait(lock, [&] { return _unfinished == 0 && _inside == 0; });
    _task = nullptr;
}

} // namespace eng
