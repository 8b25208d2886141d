/*
 * Runs the solver over a copied board on one worker thread and hands the result back to the thread
 * that asked. Ask stores the question and wakes Work, which judges it with JudgeBoard and leaves
 * an answer or an exception for Answer to collect. Both sides share the question and the flags
 * through lock_.
 */
#include "puzzle/board_judge.h"

#include <utility>

#include "platform/time.h"
#include "puzzle/board_history.h"

namespace decant {

const char* ToString(Verdict v) {
    switch (v) {
        case Verdict::Winnable:
            return "winnable";
        case Verdict::Stuck:
            return "stuck";
        case Verdict::Unknown:
            return "unknown";
    }
    return "?";
}

Judgement JudgeBoard(const Board& board, const SolverOptions& options) {
    Judgement j;
    j.hash = BoardHash(board);
    const SolveResult r = Solve(board, options);
    j.nodes = r.nodes;
    switch (r.status) {
        case SolveStatus::Unsolvable:
            j.verdict = Verdict::Stuck;
            return j;
        case SolveStatus::Optimal:
        case SolveStatus::Feasible:
            j.verdict = Verdict::Winnable;
            break;
        default:
            return j;
    }
    // Feasible shows that a win exists but not that it is the shortest, so it gives neither hint
    // nor count.
    if (r.status != SolveStatus::Optimal) return j;
    if (r.moves.empty()) {
        j.poursLeft = 0;
        return j;
    }
    // A hint is never wrong: the whole solution must replay to a win on a copy, starting with it.
    Board copy = board;
    if (!Replay(copy, r.moves, options.rules) || !IsSolved(copy, options.rules.Mode, options.require))
        return j;
    j.hint = r.moves.front();
    j.poursLeft = static_cast<int>(r.moves.size());
    return j;
}

BoardJudge::~BoardJudge() {
    Cancel();
    {
        // Set under the lock, so the worker cannot miss the stop between testing its condition and
        // going to sleep.
        std::lock_guard guard(lock_);
        stop_ = true;
    }
    wake_.notify_one();
    if (worker_.joinable()) worker_.join();
}

void BoardJudge::WaitIdle(std::unique_lock<std::mutex>& guard) {
    done_.wait(guard, [this] { return !queued_ && !running_; });
}

// The search is not interrupted: this blocks until it ends, then drops its result. With asked_
// false the worker is already idle, so there is nothing to wait for.
void BoardJudge::Cancel() {
    if (!asked_) return;
    std::unique_lock guard(lock_);
    WaitIdle(guard);
    answer_.reset();
    failure_ = nullptr;
    asked_ = false;
}

void BoardJudge::Ask(const Board& board, const SolverOptions& options) {
    Cancel();
    {
        std::lock_guard guard(lock_);
        // Copy-assignment keeps the storage of the last question where it is big enough.
        board_ = board;
        options_ = options;
        queued_ = true;
    }
    asked_ = true;
    if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
    wake_.notify_one();
}

void BoardJudge::Work() {
    std::unique_lock guard(lock_);
    while (true) {
        wake_.wait(guard, [this] { return stop_ || queued_; });
        if (stop_) return;
        queued_ = false;
        running_ = true;
        // The search runs unlocked, so Answer can poll without waiting for it; running_ keeps Ask
        // from replacing the question meanwhile.
        guard.unlock();
        std::optional<Judgement> j;
        std::exception_ptr failure;
        try {
            j = JudgeBoard(board_, options_);
        } catch (...) {
            failure = std::current_exception();
        }
        guard.lock();
        answer_ = j;
        failure_ = failure;
        running_ = false;
        done_.notify_all();
    }
}

std::optional<Judgement> BoardJudge::Answer() {
    if (!asked_) return std::nullopt;
    std::unique_lock guard(lock_);
    if (engine::Time::clock().IsSimulated())
        WaitIdle(guard);
    else if (queued_ || running_)
        return std::nullopt;
    // Cleared before the rethrow, so a failure is reported once and the next Ask starts afresh.
    asked_ = false;
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    return std::exchange(answer_, std::nullopt);
}

}  // namespace decant
