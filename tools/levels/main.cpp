// decant-levels: makes, checks and solves the packaged level files.
//   generate --seed N [--out DIR]          writes the whole pack (default: the source tree's resources/)
//   verify DIR                              checks every level file under DIR/Level_2 and DIR/Level_2_T
//   solve FILE [--mode classic|new] [--rule N]   prints the fewest pours
//   daily --date YYYY-MM-DD [--mode classic|new] [--out FILE]   the daily puzzle's level file
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/resources.h"
#include "puzzle/daily_puzzle.h"
#include "puzzle/level_check.h"
#include "puzzle/level_data.h"
#include "puzzle/level_generator.h"
#include "puzzle/palette.h"
#include "puzzle/solver.h"

namespace fs = std::filesystem;
using namespace decant;

namespace {

// Turns the command line into one of four jobs on level files: writing the pack, checking it,
// solving one file or producing a day's board. The first word picks the job; the job then takes
// its named options out of its own copy of the arguments, and what is left must be exactly the
// positional ones it expects. Generating, validating and solving are done by the puzzle library,
// while this code reads, compares and reports. Results go to stdout, progress and usage errors to
// stderr. The exit status is 0 for success, 1 for failed work and 2 for a wrong call.
int Usage() {
    std::fprintf(stderr,
                 "usage: decant-levels generate --seed N [--out DIR]\n"
                 "       decant-levels verify DIR\n"
                 "       decant-levels solve FILE [--mode classic|new] [--rule N]\n"
                 "       decant-levels daily --date YYYY-MM-DD [--mode classic|new] [--out FILE]\n");
    return 2;
}

// A one-line bar on stderr, only when someone watches it.
class Progress {
  public:
    explicit Progress(int total) : total_(total), shown_(isatty(STDERR_FILENO) != 0) {}
    void Step(int done) {
        if (!shown_) return;
        const int width = 40;
        // Whole-number division: 13 of 50 fills 13 * 40 / 50 = 10 cells. A total of zero shows a
        // full bar instead of dividing by it. The count done must not pass the total, or the
        // number of blanks below would be negative.
        const int filled = total_ ? done * width / total_ : width;
        std::fprintf(stderr, "\r[%s%s] %d/%d", std::string(filled, '#').c_str(),
                     std::string(width - filled, ' ').c_str(), done, total_);
        std::fflush(stderr);
    }
    ~Progress() {
        // Wipes the line on every way out of the caller's scope. The bar and the space after it
        // take 43 columns, so 60 blanks leave 17 for the counts.
        if (shown_) std::fprintf(stderr, "\r%s\r", std::string(60, ' ').c_str());
    }

  private:
    int total_;
    bool shown_;
};

// The folder comes from a macro and so is fixed when the tool is built.
fs::path SourceResources() {
    return fs::path(DECANT_RESOURCE_DIR);
}

// Takes the first pair of name and value out of the list, so that callers can judge what remains:
// from {FILE, --rule, 2} it returns 2 and leaves {FILE}. A name in last place has no value and is
// not matched; like a repeated option, it stays in the list and counts there as a leftover.
std::optional<std::string> Option(std::vector<std::string>& args, const std::string& name) {
    for (size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == name) {
            std::string v = args[i + 1];
            args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
            return v;
        }
    }
    return std::nullopt;
}

// Counts distinct colours, not units; a zero is an empty place and is passed over. Tubes {1, 1, 2,
// 0} and {2, 0, 0, 0} give 2.
int CountColours(const Board& board) {
    std::map<int32_t, int> colours;
    for (const auto& t : board)
        for (int32_t v : t)
            if (v) ++colours[v];
    return static_cast<int>(colours.size());
}

// The whole pack is made in memory before the first file is written, so a failure in the generator
// leaves the files on disk as they were. A failed write stops the run, and the files written
// before it stay.
int Generate(std::vector<std::string> args) {
    const auto seed = Option(args, "--seed");
    const auto out = Option(args, "--out");
    if (!seed || !args.empty()) return Usage();
    const fs::path root = out ? fs::path(*out) : SourceResources();
    uint64_t seedValue = 0;
    const auto parsed = std::from_chars(seed->data(), seed->data() + seed->size(), seedValue);
    // The parser has to use up the whole text, so 12x is refused; so are -1, since an unsigned
    // parse takes no sign, and a number above the 64-bit range.
    if (seed->empty() || parsed.ec != std::errc() || parsed.ptr != seed->data() + seed->size()) {
        std::fprintf(stderr, "--seed takes a whole number from 0 to %llu, not \"%s\"\n",
                     static_cast<unsigned long long>(UINT64_MAX), seed->c_str());
        return 2;
    }
    // Has to equal the number of levels reported through the callback below, or the bar ends short
    // or runs over.
    const int total = PackLevelCount(PlayMode::Classic) + PackLevelCount(PlayMode::New);
    Progress bar(total);
    int done = 0;
    int written = 0;
    std::vector<GeneratedLevel> levels;
    try {
        levels = GeneratePack(seedValue, [&](const GeneratedLevel&) { bar.Step(++done); });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    for (const auto& g : levels) {
        const fs::path dir = root / PackFolder(g.mode);
        std::error_code ec;
        // The error code keeps this from throwing. A folder that could not be made shows up as a
        // failed write just below.
        fs::create_directories(dir, ec);
        const fs::path file = dir / ("Level_" + std::to_string(g.number) + ".txt");
        if (!engine::file::WriteAllText(file, SerializeLevelData(g.level) + "\n")) {
            std::fprintf(stderr, "cannot write %s\n", file.c_str());
            return 1;
        }
        ++written;
    }
    std::printf("wrote %d levels to %s\n", written, root.c_str());
    return 0;
}

// What one file yields for the report. The fields are filled as the checks proceed, so after an
// early failure the later ones still hold their defaults.
struct Row {
    PlayMode mode;
    int number;
    std::string failure;  // empty when the level passes
    int tubes = 0;
    int colours = 0;
    SolveResult result;
};

// The required arrangement must be a finished board holding the same liquid as the start.
std::string CheckRequire(const LevelData& level) {
    const Board start = ToBoard(level.data);
    Board req = ToBoard(level.requireData);
    // Gives both boards the same number of tubes; a shorter arrangement is filled up with empty
    // ones.
    req.resize(start.size());
    if (!IsSolved(req, 2)) return "requireData is not a finished board";
    std::map<int32_t, int> a, b;
    for (const auto& t : start)
        for (int32_t v : t) ++a[v];
    for (const auto& t : req)
        for (int32_t v : t) ++b[v];
    // Compares the amount of each colour and not only which colours occur: four units of a colour
    // against three is a failure too.
    if (a != b) return "requireData holds other colours than data";
    return "";
}

// Each check builds on the ones before it: the text is parsed only once read, and made into a
// board only once valid. The first failure ends the work, so a file with several faults reports
// one at a time. The par checks come last because they need the solver's answer.
Row VerifyFile(PlayMode mode, int number, const fs::path& file) {
    Row row{mode, number, "", 0, 0, {}};
    std::string why;
    const auto text = engine::file::ReadRegularFile(file, kMaxLevelFileBytes, &why);
    if (!text) {
        row.failure = file.string() + ": " + why;
        return row;
    }
    auto parsed = ParseLevelData(*text);
    if (!parsed.level) {
        row.failure = parsed.error;
        return row;
    }
    if (auto why = ValidateLevel(*parsed.level); !why.empty()) {
        row.failure = why;
        return row;
    }
    const Board board = ToBoard(parsed.level->data);
    row.tubes = static_cast<int>(board.size());
    row.colours = CountColours(board);
    if (auto why = CheckRequire(*parsed.level); !why.empty()) {
        row.failure = why;
        return row;
    }
    // The game plays a level from the device only when this check passes; the pack is held to it too.
    if (WinCheck check = CheckWinnable(*parsed.level, PackRules(mode)); !check.why.empty()) {
        row.failure = "cannot be won: " + check.why;
        return row;
    }
    SolverOptions options;
    options.rules = PackRules(mode);
    row.result = Solve(board, options);
    const auto s = row.result.status;
    // Feasible means that a way to win was found without proof that it is the shortest. It passes
    // this test, but not the par check below.
    if (s != SolveStatus::Optimal && s != SolveStatus::Feasible) {
        row.failure = std::string("not solvable: ") + ToString(s) + (row.result.error.empty() ? "" : " ") +
                      row.result.error;
        return row;
    }
    // The game shows the file's par and gives stars by it: it must be the proven fewest pours.
    const int fewest = static_cast<int>(row.result.moves.size());
    // The proof is looked at first, since an unproven count says nothing about par. A par of 0
    // stands for a missing one. If the solver proves 14 pours and the file says 15, the last
    // branch names both numbers.
    if (s != SolveStatus::Optimal)
        row.failure = "its fewest pours are not proven, so it can have no par";
    else if (parsed.level->par == 0)
        row.failure = "no \"par\" in the file; the fewest pours are " + std::to_string(fewest);
    else if (parsed.level->par != fewest)
        row.failure = "\"par\" is " + std::to_string(parsed.level->par) + ", the fewest pours are " +
                      std::to_string(fewest);
    return row;
}

// Goes on after a failure, so that one run reports on every level. The work list is collected
// first, which gives the progress bar its total.
int Verify(std::vector<std::string> args) {
    if (args.size() != 1) return Usage();
    const fs::path root = args[0];
    std::vector<std::pair<PlayMode, int>> todo;
    std::vector<std::string> strays;  // files named like levels that no level number can reach
    for (PlayMode mode : {PlayMode::Classic, PlayMode::New}) {
        // Every number the game asks for, and the level files there are beyond it (not the numbers
        // in between: a file named Level_2000000000.txt is one file, not two billion).
        std::set<int> numbers;
        // Expected numbers are listed whether or not their file exists, so a gap in the pack fails
        // on reading instead of going unnoticed.
        for (int n = 1; n <= PackLevelCount(mode); ++n) numbers.insert(n);
        std::error_code ec;
        // With the error code, a folder that cannot be opened gives an empty loop instead of an
        // exception; its expected levels then fail one by one.
        for (const auto& entry : fs::directory_iterator(root / PackFolder(mode), ec)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("Level_", 0) != 0 || entry.path().extension() != ".txt") continue;
            // Six is the length of the Level_ prefix: Level_12.txt has the stem Level_12 and
            // leaves 12.
            const std::string digits = entry.path().stem().string().substr(6);
            int n = 0;
            // Level_0.txt, Level_1a.txt and a number too large for an int all end up as strays.
            const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), n);
            if (r.ec != std::errc() || r.ptr != digits.data() + digits.size() || n < 1)
                strays.push_back(std::string(ModeName(mode)) + " " + name);
            else
                numbers.insert(n);
        }
        for (int n : numbers) todo.emplace_back(mode, n);
    }
    Progress bar(static_cast<int>(todo.size()));
    int done = 0, failed = 0, proven = 0, hardest = 0;
    size_t nodes = 0;
    std::string hardestName;
    const auto t0 = std::chrono::steady_clock::now();
    std::printf("%-8s %5s %6s %8s %6s %-8s %9s\n", "mode", "level", "tubes", "colours", "pours", "proof",
                "nodes");
    for (const auto& [mode, n] : todo) {
        const fs::path file = root / PackFolder(mode) / ("Level_" + std::to_string(n) + ".txt");
        Row row = VerifyFile(mode, n, file);
        bar.Step(++done);
        if (!row.failure.empty()) {
            ++failed;
            std::printf("%-8s %5d FAIL: %s\n", ModeName(mode), n, row.failure.c_str());
            continue;
        }
        const bool optimal = row.result.status == SolveStatus::Optimal;
        proven += optimal;
        nodes += row.result.nodes;
        const int pours = static_cast<int>(row.result.moves.size());
        // Only a strictly larger count replaces the record, so the first of several equally long
        // levels is named.
        if (pours > hardest) {
            hardest = pours;
            hardestName = std::string(ModeName(mode)) + " " + std::to_string(n);
        }
        std::printf("%-8s %5d %6d %8d %6d %-8s %9zu\n", ModeName(mode), n, row.tubes, row.colours, pours,
                    optimal ? "optimal" : "feasible", row.result.nodes);
    }
    for (const std::string& stray : strays) {
        ++failed;
        std::printf("FAIL: %s is named like a level but has no level number the game can ask for\n",
                    stray.c_str());
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    // Strays are counted in the total as well as among the failures, so the difference of the two
    // is the number of levels that passed.
    const int total = static_cast<int>(todo.size() + strays.size());
    std::printf(
        "%d levels: %d solvable, %d proven optimal, %d failed; most pours %d (%s); %zu nodes in %.0f ms\n",
        total, total - failed, proven, failed, hardest, hardestName.c_str(), nodes, ms);
    // A run that found nothing to check is not a success.
    return failed == 0 && total > 0 ? 0 : 1;
}

// Shows the pours for one file and can try it under another rule. Unlike the pack check it does
// not look at the file's par, so a level without one can be solved here.
int SolveFile(std::vector<std::string> args) {
    const auto modeName = Option(args, "--mode");
    const auto rule = Option(args, "--rule");
    if (args.size() != 1) return Usage();
    const fs::path file = args[0];
    // Without --mode the path as typed decides: Level_2_T/Level_5.txt is classic, and a path
    // without that folder name is taken as new. A bare file name therefore needs the option to be
    // solved as classic.
    PlayMode mode = file.string().find("Level_2_T") != std::string::npos ? PlayMode::Classic : PlayMode::New;
    if (modeName) {
        if (*modeName == "classic")
            mode = PlayMode::Classic;
        else if (*modeName == "new")
            mode = PlayMode::New;
        else
            return Usage();
    }
    std::string why;
    const auto text = engine::file::ReadRegularFile(file, kMaxLevelFileBytes, &why);
    if (!text) {
        std::fprintf(stderr, "cannot read %s: %s\n", file.c_str(), why.c_str());
        return 1;
    }
    auto parsed = ParseLevelData(*text);
    if (!parsed.level) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), parsed.error.c_str());
        return 1;
    }
    if (auto why = ValidateLevel(*parsed.level); !why.empty()) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), why.c_str());
        return 1;
    }
    SolverOptions options;
    options.rules = PackRules(mode);
    // Replaces only the win rule; the rest of the mode's rules stay as they are.
    if (rule) options.rules.Mode = std::atoi(rule->c_str());
    if (options.rules.Mode < 0 || options.rules.Mode > 3) return Usage();
    options.require = ToBoard(parsed.level->requireData);
    // Comes after the rule is settled, because the rule and the required arrangement decide what
    // counts as won.
    if (IsSolved(ToBoard(parsed.level->data), options.rules.Mode, options.require)) {
        std::fprintf(stderr, "%s: won before the first pour; not a level to play\n", file.c_str());
        return 1;
    }
    const auto t0 = std::chrono::steady_clock::now();
    const SolveResult r = Solve(ToBoard(parsed.level->data), options);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    // Steps are counted from 1; tube numbers are printed as the solver gives them.
    for (size_t i = 0; i < r.moves.size(); ++i)
        std::printf("%3zu. T%d -> T%d\n", i + 1, r.moves[i].from, r.moves[i].to);
    // The lower bound shows how far an unproven answer may be from the best: 20 pours with at
    // least 17 leaves three in doubt.
    std::printf("%s, rule %d: %s, %zu pours (at least %d), %zu nodes, %.2f ms%s%s\n", ModeName(mode),
                options.rules.Mode, ToString(r.status), r.moves.size(), r.lowerBound, r.nodes, ms,
                r.error.empty() ? "" : ": ", r.error.c_str());
    // A solution without proof is enough here, while the pack check demands the proof.
    return r.status == SolveStatus::Optimal || r.status == SolveStatus::Feasible ? 0 : 1;
}

// The board the game offers as that day's puzzle, written as a level file (with its par).
int Daily(std::vector<std::string> args) {
    const auto date = Option(args, "--date");
    const auto modeName = Option(args, "--mode");
    const auto out = Option(args, "--out");
    if (!date || !args.empty()) return Usage();
    // There is no file path to tell the mode from, so new is the fixed default.
    PlayMode mode = PlayMode::New;
    if (modeName && *modeName == "classic")
        mode = PlayMode::Classic;
    else if (modeName && *modeName != "new")
        return Usage();
    if (!IsDate(*date)) {
        std::fprintf(stderr, "--date takes a day written YYYY-MM-DD, not \"%s\"\n", date->c_str());
        return 2;
    }
    const auto level = DailyLevel(*date, mode);
    // Comes back empty when no board with a proven par was found for that day; nothing is written
    // then.
    if (!level) {
        std::fprintf(stderr, "no daily board with a proven par for %s (%s)\n", date->c_str(), ModeName(mode));
        return 1;
    }
    const std::string text = SerializeLevelData(*level) + "\n";
    // Without --out, stdout carries the level text alone, so it can be redirected into a file. The
    // summary line below appears only when the text went elsewhere.
    if (!out) {
        std::fputs(text.c_str(), stdout);
        return 0;
    }
    if (!engine::file::WriteAllText(*out, text)) {
        std::fprintf(stderr, "cannot write %s\n", out->c_str());
        return 1;
    }
    std::printf("daily %s %s: par %d, written to %s\n", date->c_str(), ModeName(mode), level->par,
                out->c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Past a file-size limit a write fails and is reported, instead of killing the tool.
    std::signal(SIGXFSZ, SIG_IGN);
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    // The count was checked above, so argv + 2 never passes the end; a command on its own gives an
    // empty list.
    std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "generate") return Generate(args);
    if (command == "verify") return Verify(args);
    if (command == "solve") return SolveFile(args);
    if (command == "daily") return Daily(args);
    return Usage();
}
