#pragma once
// The solver on the live board: whether it can still be won, and the next pour of a fewest-pours
// solution. A question runs on a worker thread, so a long search never holds a frame; under the
// simulated clock its answer is waited for at the next frame, so headless runs repeat exactly.
#include <cstdint>
#include <exception>
#include <thread>
#include <mutex>
#include <condition_variable>
#include <optional>

#include "puzzle/solver.h"

namespace decant {

// Boards each search may expand on the live board (a few tens of milliseconds at most; see
// bench/bench_board_judge.cpp).
inline constexpr size_t kLiveNodeBudget = 200'000;

enum class Verdict {
    Winnable,  // a solution was found
    Stuck,     // every reachable board was searched: no way to win
    Unknown,   // out of budget, or not a board the solver takes: say nothing
};
const char* ToString(Verdict v);

struct Judgement {
    uint64_t hash = 0;  // BoardHash of the board judged
    Verdict verdict = Verdict::Unknown;
    // The first pour of a proven fewest-pours solution, replayed on a copy and checked to win; none
    // when the search did not prove one.
    std::optional<Pour> hint;
    int poursLeft = -1;  // the fewest pours from here, when proven
    size_t nodes = 0;
};

// Judges on the calling thread.
Judgement JudgeBoard(const Board& board, const SolverOptions& options);

// One question at a time; a new one waits for the last (bounded by the budget) and replaces it.
// The questions go to one worker thread kept for the judge's life: no thread is started per pour
// (a browser build hands out its threads from a small pool that refills only between frames).
// A question is copied into storage the judge keeps, so asking after every pour allocates nothing
// once a board of that size has been asked about.
class BoardJudge {
  public:
    BoardJudge() = default;
    BoardJudge(const BoardJudge&) = delete;
    BoardJudge& operator=(const BoardJudge&) = delete;
    ~BoardJudge();
    void Ask(const Board& board, const SolverOptions& options);
    // The answer once it is there (once); under the simulated clock it waits for it.
    std::optional<Judgement> Answer();
    bool Busy() const { return asked_; }
    void Cancel();

  private:
    void Work();
    // Waits until the worker holds no question (guard holds lock_).
    void WaitIdle(std::unique_lock<std::mutex>& guard);
    bool asked_ = false;  // main thread: a question whose answer is not yet taken
    std::mutex lock_;
    std::condition_variable wake_;  // a question or the stop, for the worker
    std::condition_variable done_;  // an answer, for the main thread
    // The question: written under lock_ while the worker is idle; the worker reads it outside the
    // lock from picking it up until its answer is in, and nothing else touches it meanwhile.
    Board board_;
    SolverOptions options_;
    bool queued_ = false;              // guarded by lock_: a question waits for the worker
    bool running_ = false;             // guarded by lock_: the worker is judging it
    std::optional<Judgement> answer_;  // guarded by lock_
    std::exception_ptr failure_;       // guarded by lock_: what the search threw instead
    bool stop_ = false;                // guarded by lock_
    std::thread worker_;
};

}  // namespace decant
