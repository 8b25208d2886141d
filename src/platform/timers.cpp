#include "platform/timers.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/log.h"
#include "platform/time.h"

namespace engine {

namespace timers_detail {

// Everything but the constants is guarded by the scheduler's lock.
struct Entry {
    uint64_t id = 0;
    double interval = 0.0;  // seconds
    TimerRepeat repeat = TimerRepeat::Once;
    std::function<void()> elapsed;  // set before the first start; called only on the scheduler thread
    bool everStarted = false;
    bool enabled = false;
    bool scheduled = false;
    double deadline = 0.0;
    uint64_t seq = 0;
};

}  // namespace timers_detail

namespace {

using timers_detail::Entry;
using Key = std::pair<double, uint64_t>;  // deadline, then start order

// Set on the scheduler thread: a handler must not wait for handlers.
thread_local bool onTimerThread = false;

// Trivially destructible, so timers that outlive the scheduler at exit can still ask.
constinit std::atomic<bool> schedulerGone{false};

class Scheduler {
  public:
    ~Scheduler() {
        StopAll();
        schedulerGone = true;
    }

    void Start(const std::shared_ptr<Entry>& e) {
        std::shared_ptr<Clock> clock = Time::SharedClock();
        bool earliest;
        {
            std::lock_guard lock(m_);
            Unschedule(*e);
            e->everStarted = true;
            e->enabled = true;
            Schedule(e, clock->Now() + e->interval);
            earliest = queue_.begin()->second == e;
            if (!thread_.joinable()) thread_ = std::thread([this, gen = threadGen_] { Run(gen); });
        }
        changed_.notify_all();
        // The scheduler may be waiting for a later deadline on the clock.
        if (earliest) clock->Wake();
    }

    void Stop(Entry& e) {
        {
            std::lock_guard lock(m_);
            e.enabled = false;
            Unschedule(e);
        }
        settled_.notify_all();
    }

    bool SetElapsed(Entry& e, std::function<void()>& handler) {
        std::lock_guard lock(m_);
        if (e.everStarted) return false;
        e.elapsed = std::move(handler);
        return true;
    }

    bool Enabled(const Entry& e) {
        std::lock_guard lock(m_);
        return e.enabled;
    }

    size_t ScheduledCount() {
        std::lock_guard lock(m_);
        return queue_.size();
    }

    void SettleDue() {
        std::shared_ptr<Clock> clock = Time::SharedClock();
        if (!clock->IsSimulated()) return;
        if (onTimerThread) {
            Log::Error("SystemTimers::SettleDue called from a timer handler; it would wait for itself");
            return;
        }
        std::unique_lock lock(m_);
        settled_.wait(lock, [&] {
            return running_ == 0 && (queue_.empty() || queue_.begin()->first.first > clock->Now());
        });
    }

    void StopAll() {
        std::thread worker;
        std::vector<std::thread> retired;
        {
            std::lock_guard lock(m_);
            for (auto& [key, e] : queue_) {
                e->enabled = false;
                e->scheduled = false;
            }
            queue_.clear();
            ++threadGen_;  // the running thread leaves its loop
            worker = std::move(thread_);
            retired.swap(retired_);
        }
        changed_.notify_all();
        settled_.notify_all();
        Time::SharedClock()->Wake();
        if (worker.joinable()) {
            if (worker.get_id() == std::this_thread::get_id()) {
                // Called from a handler: the thread ends after it returns; join it next time.
                std::lock_guard lock(m_);
                retired_.push_back(std::move(worker));
            } else {
                worker.join();
            }
        }
        for (auto& t : retired) {
            if (t.get_id() != std::this_thread::get_id()) {
                t.join();
            } else {
                std::lock_guard lock(m_);
                retired_.push_back(std::move(t));
            }
        }
    }

  private:
    void Schedule(const std::shared_ptr<Entry>& e, double deadline) {
        e->deadline = deadline;
        e->seq = nextSeq_++;
        e->scheduled = true;
        queue_.emplace(Key{e->deadline, e->seq}, e);
    }

    void Unschedule(Entry& e) {
        if (!e.scheduled) return;
        queue_.erase(Key{e.deadline, e.seq});
        e.scheduled = false;
    }

    void Run(uint64_t gen) {
        onTimerThread = true;
        std::unique_lock lock(m_);
        while (gen == threadGen_) {
            if (queue_.empty()) {
                changed_.wait(lock, [&] { return gen != threadGen_ || !queue_.empty(); });
                continue;
            }
            std::shared_ptr<Clock> clock = Time::SharedClock();
            // Read before looking at the queue: a Wake() for an earlier timer is then not lost.
            uint64_t epoch = clock->WakeEpoch();
            auto first = queue_.begin();
            double deadline = first->first.first;
            if (deadline > clock->Now()) {
                lock.unlock();
                clock->WaitUntil(deadline, epoch);
                lock.lock();
                continue;
            }
            std::shared_ptr<Entry> e = first->second;
            queue_.erase(first);
            e->scheduled = false;
            if (e->repeat == TimerRepeat::Once) e->enabled = false;
            ++running_;
            lock.unlock();
            Fire(*e);
            lock.lock();
            --running_;
            // Fixed rate: the next deadline counts from this one, so simulated runs do not drift.
            // Not when the handler stopped or restarted the timer itself.
            if (e->repeat == TimerRepeat::AutoReset && e->enabled && !e->scheduled)
                Schedule(e, deadline + e->interval);
            lock.unlock();
            settled_.notify_all();
            e.reset();  // a stopped timer's handler is released here, outside the lock
            lock.lock();
        }
    }

    static void Fire(Entry& e) {
        if (!e.elapsed) return;
        try {
            e.elapsed();
        } catch (const std::exception& ex) {
            Log::Error(std::string("SystemTimer: elapsed handler threw: ") + ex.what());
        } catch (...) {
            Log::Error("SystemTimer: elapsed handler threw a non-standard exception");
        }
    }

    std::mutex m_;
    std::condition_variable changed_;  // a timer was added, or the thread should end
    std::condition_variable settled_;  // a handler finished or a timer was stopped
    std::map<Key, std::shared_ptr<Entry>> queue_;
    uint64_t nextSeq_ = 0;
    int running_ = 0;
    uint64_t threadGen_ = 0;
    std::thread thread_;
    std::vector<std::thread> retired_;
};

Scheduler& TheScheduler() {
    static Scheduler s;
    return s;
}

constinit std::atomic<uint64_t> nextTimerId{1};

}  // namespace

SystemTimer::SystemTimer(std::chrono::milliseconds interval, TimerRepeat repeat,
                         std::function<void()> elapsed)
    : entry_(std::make_shared<Entry>()) {
    if (interval.count() <= 0) {
        Log::Warning("SystemTimer: interval " + std::to_string(interval.count()) +
                     " ms raised to 1 ms; use a direct call for no delay");
        interval = std::chrono::milliseconds(1);
    }
    entry_->id = nextTimerId.fetch_add(1, std::memory_order_relaxed);
    entry_->interval = static_cast<double>(interval.count()) / 1000.0;
    entry_->repeat = repeat;
    entry_->elapsed = std::move(elapsed);
}

SystemTimer::~SystemTimer() {
    Stop();
}

void SystemTimer::Elapsed(std::function<void()> handler) {
    if (schedulerGone) return;
    if (!TheScheduler().SetElapsed(*entry_, handler))
        Log::Error("SystemTimer: the elapsed handler is attached before Start; ignored");
}

void SystemTimer::Start() {
    if (!schedulerGone) TheScheduler().Start(entry_);
}
void SystemTimer::Stop() {
    if (!schedulerGone) TheScheduler().Stop(*entry_);
}
bool SystemTimer::Enabled() const {
    return !schedulerGone && TheScheduler().Enabled(*entry_);
}
uint64_t SystemTimer::Id() const {
    return entry_->id;
}
std::chrono::milliseconds SystemTimer::Interval() const {
    return std::chrono::milliseconds(static_cast<int64_t>(entry_->interval * 1000.0 + 0.5));
}

void SystemTimers::SettleDue() {
    TheScheduler().SettleDue();
}
void SystemTimers::StopAllForShutdown() {
    TheScheduler().StopAll();
}
size_t SystemTimers::ScheduledCount() {
    return TheScheduler().ScheduledCount();
}

}  // namespace engine
