// The SDK stand-ins' job worker: it runs their requests' work (a load's completion, a consent
// update) the way the real SDKs complete theirs, off the game's own code, at the moment each
// request's latency ends.
//
// A job is due at a moment of the engine's frame clock (its unscaled time, which a replay
// reproduces), never of the wall clock. RunDue(now), called by the service at the start of a
// frame, returns only once every job due by `now` has run, in the order of their due moments
// (equal moments in the order submitted), together with every job those start that is due by
// then. So what a frame sees never depends on how the threads were scheduled: a seeded run
// repeats exactly, with the worker on its own thread or on the main loop.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace qf::sdk {

enum class JobMode {
    Thread,    // a worker thread of its own, like the real SDKs
    MainLoop,  // no thread at all: the jobs run inside RunDue, on the caller's thread
};
// MainLoop in a build without threads (QF_NO_THREADS, as the browser build sets it, or the
// CMake option QF_SDK_THREADS off), otherwise Thread.
JobMode DefaultJobMode();

class JobWorker {
public:
    // What the job being run was submitted with.
    struct Running {
        double due = 0;
        uint64_t tag = 0;
    };

    explicit JobWorker(JobMode mode = DefaultJobMode());
    // Stops the thread; jobs that have not run are dropped.
    ~JobWorker();
    JobWorker(const JobWorker&) = delete;
    JobWorker& operator=(const JobWorker&) = delete;

    // Callable from any thread, a running job included. `tag` is the caller's own (the ad SDK
    // orders its main-thread hand-overs by it).
    void Submit(double due, uint64_t tag, std::function<void()> work);
    // Runs, or waits for, every job due by `now` and those they start due by then.
    void RunDue(double now);
    // The job this thread is running for this worker, or null outside its jobs.
    const Running* Current() const;
    // Jobs submitted and not run yet.
    size_t Pending() const;
    JobMode Mode() const { return mode; }

private:
    struct Job {
        Running stamp;
        std::function<void()> work;
    };
    void Run(Job& job);
    bool NextDue(double now, Job& job);  // with `mutex` held
    void WorkerLoop();

    const JobMode mode;
    mutable std::mutex mutex;
    std::condition_variable ready, done;
    std::deque<Job> jobs;   // by due moment, then order of submission
    double clock = -1e300;  // the latest frame's clock the worker may run up to
    int running = 0;
    bool stopping = false;
    std::thread worker;
};

}  // namespace qf::sdk
