// The job worker: one queue ordered by due moment, run on a thread that only moves when a frame
// lets it, or on the main loop itself.
#include "sdk/jobs/JobWorker.h"

#include <algorithm>

namespace qf::sdk {

namespace {
// The worker and job this thread is running, so that what a job starts or hands over is stamped
// with the job's own moment.
thread_local const JobWorker* runningWorker = nullptr;
thread_local JobWorker::Running runningJob;
}  // namespace

JobMode DefaultJobMode() {
#if defined(QF_SDK_JOBS_ON_MAIN_LOOP) || defined(QF_NO_THREADS)
    return JobMode::MainLoop;
#else
    return JobMode::Thread;
#endif
}

JobWorker::JobWorker(JobMode m) : mode(m) {
    if (mode == JobMode::Thread) worker = std::thread([this] { WorkerLoop(); });
}

JobWorker::~JobWorker() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    ready.notify_all();
    if (worker.joinable()) worker.join();
}

void JobWorker::Submit(double due, uint64_t tag, std::function<void()> work) {
    {
        std::lock_guard lock(mutex);
        auto at =
            std::upper_bound(jobs.begin(), jobs.end(), due, [](double d, const Job& j) { return d < j.stamp.due; });
        jobs.insert(at, Job{{due, tag}, std::move(work)});
    }
    ready.notify_one();
}

bool JobWorker::NextDue(double now, Job& job) {
    if (jobs.empty() || jobs.front().stamp.due > now) return false;
    job = std::move(jobs.front());
    jobs.pop_front();
    return true;
}

void JobWorker::Run(Job& job) {
    const JobWorker* outerWorker = runningWorker;
    const Running outerJob = runningJob;
    runningWorker = this;
    runningJob = job.stamp;
    job.work();
    runningWorker = outerWorker;
    runningJob = outerJob;
}

void JobWorker::RunDue(double now) {
    std::unique_lock lock(mutex);
    if (mode == JobMode::MainLoop) {
        Job job;
        while (NextDue(now, job)) {
            lock.unlock();
            Run(job);
            lock.lock();
        }
        return;
    }
    clock = now;
    // Most frames have nothing due: the worker is left asleep rather than woken to find nothing,
    // which on one core would cost two thread switches a frame.
    const auto settled = [&] { return running == 0 && (jobs.empty() || jobs.front().stamp.due > now); };
    if (settled()) return;
    ready.notify_all();
    done.wait(lock, settled);
}

void JobWorker::WorkerLoop() {
    std::unique_lock lock(mutex);
    Job job;
    while (true) {
        ready.wait(lock, [this] { return stopping || (!jobs.empty() && jobs.front().stamp.due <= clock); });
        if (stopping) return;
        NextDue(clock, job);
        ++running;
        lock.unlock();
        Run(job);
        job.work = {};
        lock.lock();
        --running;
        done.notify_all();
    }
}

const JobWorker::Running* JobWorker::Current() const {
    return runningWorker == this ? &runningJob : nullptr;
}

size_t JobWorker::Pending() const {
    std::lock_guard lock(mutex);
    return jobs.size();
}

}  // namespace qf::sdk
