#pragma once

// Files decoded on threads of their own, so that the main thread does not wait for them: the
// texture cache's pictures and the sound engine's effects. Jobs are named (the asset name) and
// done in the order they were queued; the main thread takes each result by name when it needs
// it, waiting if a thread is decoding it right now and decoding it itself if no thread has
// started it yet (quicker than waiting behind the others).
//
// `Result` is a handle the decode function returns (a pointer; null for a failed decode). A
// result that is never taken is handed to `discard` when the loader is destroyed. Each thread
// calls `threadEnd` as it ends, for the decoders' per-thread state (SDL keeps its error text
// per thread, and frees it only when told). Threads are
// started with the first job, up to the number given, so a loader that is never used costs
// nothing. Every member is called from one thread (the main thread); only `decode` runs on
// the loader's threads.

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

template <typename Result> class BackgroundLoader {
public:
    using Decode = std::function<Result(const std::string& path)>;
    using Discard = std::function<void(Result)>;
    using ThreadEnd = std::function<void()>;

    BackgroundLoader(int threads, Decode decode, Discard discard, ThreadEnd threadEnd)
        : m_maxThreads(size_t(std::max(1, threads))), m_decode(std::move(decode)),
          m_discard(std::move(discard)), m_threadEnd(std::move(threadEnd)) {}

    ~BackgroundLoader() {
        {
            const std::lock_guard lock(m_mutex);
            m_closing = true;
            m_jobs.clear();
        }
        m_wake.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
        for (auto& [name, result] : m_done)
            m_discard(result);
    }
    BackgroundLoader(const BackgroundLoader&) = delete;
    BackgroundLoader& operator=(const BackgroundLoader&) = delete;

    // Queues `path` for decoding under `name`; the caller queues a name once until it takes it.
    void queue(const std::string& name, const std::string& path) {
        {
            const std::lock_guard lock(m_mutex);
            m_jobs.push_back({name, path});
            ++m_unfinished;
            if (m_threads.size() < m_maxThreads && m_threads.size() < m_jobs.size())
                m_threads.emplace_back([this] {
                    work();
                    m_threadEnd();
                });
        }
        m_wake.notify_one();
    }

    // The result for `name`, which must have been queued and not taken yet.
    Result take(const std::string& name) {
        std::string path;
        {
            std::unique_lock lock(m_mutex);
            auto queued = std::find_if(m_jobs.begin(), m_jobs.end(),
                                       [&](const Job& job) { return job.name == name; });
            if (queued == m_jobs.end()) {
                m_finished.wait(lock, [&] { return m_done.count(name) != 0; });
                Result result = m_done[name];
                m_done.erase(name);
                return result;
            }
            path = std::move(queued->path);
            m_jobs.erase(queued);
            --m_unfinished;
        }
        return m_decode(path);
    }

    // Takes `name` off the queue if no thread has started it; false when one has (its result
    // is then still to be taken).
    bool cancel(const std::string& name) {
        const std::lock_guard lock(m_mutex);
        auto queued = std::find_if(m_jobs.begin(), m_jobs.end(),
                                   [&](const Job& job) { return job.name == name; });
        if (queued == m_jobs.end())
            return false;
        m_jobs.erase(queued);
        --m_unfinished;
        return true;
    }

    // Every result finished and not taken yet, by name.
    std::vector<std::pair<std::string, Result>> takeFinished() {
        std::unordered_map<std::string, Result> done;
        {
            const std::lock_guard lock(m_mutex);
            done.swap(m_done);
        }
        return {done.begin(), done.end()};
    }

    // Whether `name` is finished (taking it will not wait).
    bool isFinished(const std::string& name) {
        const std::lock_guard lock(m_mutex);
        return m_done.count(name) != 0;
    }

    // Jobs queued or being decoded now.
    size_t unfinished() {
        const std::lock_guard lock(m_mutex);
        return m_unfinished;
    }

private:
    struct Job {
        std::string name;
        std::string path;
    };

    void work() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return m_closing || !m_jobs.empty(); });
            if (m_closing)
                return;
            Job job = std::move(m_jobs.front());
            m_jobs.pop_front();
            lock.unlock();
            Result result = m_decode(job.path);
            lock.lock();
            m_done[job.name] = result;
            --m_unfinished;
            m_finished.notify_all();
        }
    }

    const size_t m_maxThreads;
    const Decode m_decode;
    const Discard m_discard;
    const ThreadEnd m_threadEnd;
    std::mutex m_mutex;
    std::condition_variable m_wake;     // a job was queued, or the loader closes
    std::condition_variable m_finished; // a job was decoded
    std::deque<Job> m_jobs;
    std::unordered_map<std::string, Result> m_done;
    size_t m_unfinished = 0;
    bool m_closing = false;
    std::vector<std::thread> m_threads;
};

} // namespace engine
