#include "puzzle/board_judge.h"

#include <chrono>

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
        std::lock_guard guard(lock_);
        stop_ = true;
    }
    wake_.notify_one();
    if (worker_.joinable()) worker_.join();
}

void BoardJudge::Cancel() {
    if (pending_.valid()) pending_.wait();
    pending_ = {};
}

void BoardJudge::Ask(const Board& board, const SolverOptions& options) {
    Cancel();
    std::packaged_task<Judgement()> task([board, options] { return JudgeBoard(board, options); });
    pending_ = task.get_future();
    {
        std::lock_guard guard(lock_);
        job_ = std::move(task);
    }
    if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
    wake_.notify_one();
}

void BoardJudge::Work() {
    std::unique_lock guard(lock_);
    while (true) {
        wake_.wait(guard, [this] { return stop_ || job_.has_value(); });
        if (stop_) return;
        std::packaged_task<Judgement()> task = std::move(*job_);
        job_.reset();
        guard.unlock();
        task();
        guard.lock();
    }
}

std::optional<Judgement> BoardJudge::Answer() {
    if (!pending_.valid()) return std::nullopt;
    if (!engine::Time::clock().IsSimulated() &&
        pending_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return std::nullopt;
    Judgement j = pending_.get();
    pending_ = {};
    return j;
}

}  // namespace decant
