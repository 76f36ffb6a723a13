/*
 * Measures how hard the levels are by letting a poor bot play them in order from many seeds, then
 * prints a table of attempts and deaths by level. Each seed normally runs in a forked child with
 * its own runtime, where a recorder subscribed to the game's events fills a SeedRun and raises
 * quitRequested to end the frame loop. The child sends that record as text through a pipe, and the
 * parent polls the pipes, parses the text and sorts the runs by seed. The text written by
 * Serialize and read by Parse therefore has to stay in step.
 */
#include "DifficultyCurve.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <thread>

#include "Bot.h"
#include "ExitCode.h"
#include "SceneSearch.h"
#include "TemporaryFolder.h"
#include "engine/assets/BuildList.h"
#include "engine/assets/ContentError.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/StorageError.h"
#include "game/GameC.h"
#include "game/SLS.h"
#include "game/SaveLoadData.h"
#include "player/PlayerMovement.h"

namespace {

// The table's header names five ranges and its rows print fifths[0] to fifths[4] one by one, so a
// change here needs both changed too.
constexpr int kFifths = 5;
constexpr float kSpotLength = 4.0f;  // units of track that count as one spot for the deadliest spot

// Listens to the game while the bot plays one seed: counts the attempts at each level, notes
// where the runner died, and stops the game once the last level is won or the seed gives up.
class CurveRecorder final : public engine::EngineSystem {
public:
    static constexpr int kFrameOrder = 1150;  // see EngineSystem
    explicit CurveRecorder(engine::Runtime& runtime) : runtime_(runtime) {}
    // The game's events hold a pointer to this recorder, so the subscriptions must go before it
    // does.
    ~CurveRecorder() override { Disconnect(); }

    // Keeps the address of `run`, so the caller's record has to outlive the frames played. Until
    // this is called EndFrame does nothing and no event is subscribed.
    void Start(const CurveSettings& settings, SeedRun& run) {
        settings_ = settings;
        run_ = &run;
    }

    void EndFrame() override {
        if (!run_) return;
        // Tried again each frame until a GameC is found in the loaded scenes.
        if (!game_) Connect();
        attemptTime_ += engine::Time::UnscaledDeltaTime();
        // The clock runs on unscaled time, so slowed game time does not stretch the limit. Before
        // the first level has loaded, level_ is 0 and no limit applies.
        if (level_ > 0 && attemptTime_ > settings_.maxAttemptSeconds) {
            // Sets both the level and an error: the error gives the seed its own line under the
            // table and keeps it out of the "not passed in N attempts" lines, which would be
            // untrue for a timeout.
            run_->neverPassed = level_;
            run_->error = "level " + std::to_string(level_) + " did not end within " +
                          std::to_string(static_cast<int>(settings_.maxAttemptSeconds)) + " s";
            runtime_.quitRequested = true;
        }
    }

private:
    void Connect() {
        GameC* game = FindInScenes<GameC>(runtime_.Scenes());
        if (!game) return;
        game_ = game;
        game->OnLevelLoaded.Subscribe(this, &CurveRecorder::OnLevelLoaded);
        game->StartRun.Subscribe(this, &CurveRecorder::OnStartRun);
        game->OnLevelEnd.Subscribe(this, &CurveRecorder::OnLevelEnd);
    }

    void Disconnect() {
        if (GameC* game = game_.Get()) {
            game->OnLevelLoaded.Unsubscribe(this, &CurveRecorder::OnLevelLoaded);
            game->StartRun.Unsubscribe(this, &CurveRecorder::OnStartRun);
            game->OnLevelEnd.Unsubscribe(this, &CurveRecorder::OnLevelEnd);
        }
        game_ = nullptr;
    }

    // Resets the clock and measures the track again for each load. The finish is the centre of the
    // tagged object's collider, or the object's own position when it has none; with no such object
    // the length stays 0 and OnLevelEnd records a share of 0.
    void OnLevelLoaded(int level) {
        level_ = level;
        attemptTime_ = 0.0;
        runner_ = FindInScenes<PlayerMovement>(runtime_.Scenes());
        startZ_ = runner_ ? runner_->GetTransform().Position().z : 0.0f;
        finishZ_ = startZ_;
        if (const engine::SceneObject* finish = engine::SceneObject::FindWithTag("Finish")) {
            const engine::Collider* line = finish->GetComponent<engine::Collider>();
            finishZ_ = line ? line->GetBounds().center.z : finish->GetTransform().Position().z;
        }
    }

    // Takes the start again when the run begins, replacing the position read at load, so that
    // shares are measured from where the runner really sets off.
    void OnStartRun() {
        if (const PlayerMovement* runner = runner_.Get()) startZ_ = runner->GetTransform().Position().z;
    }

    // Counts every ended attempt, won or lost, but records a place only for a loss. Levels outside
    // first..levels are ignored.
    void OnLevelEnd(bool won) {
        if (level_ < settings_.first || level_ > settings_.levels) return;
        std::vector<int>& attempts = run_->attempts;
        // Level n is kept at index n - 1. A first result on level 3 grows the list to three
        // entries and counts in attempts[2]; levels skipped before it stay 0.
        if (static_cast<int>(attempts.size()) < level_) attempts.resize(static_cast<size_t>(level_), 0);
        const int tries = ++attempts[static_cast<size_t>(level_ - 1)];
        if (won) {
            // Winning the last level ends the seed; after any other win the game simply plays on.
            // Returning here also means that a win on the last allowed attempt is not taken as
            // giving up.
            if (level_ == settings_.levels) runtime_.quitRequested = true;
            return;
        }
        const PlayerMovement* runner = runner_.Get();
        const float z = runner ? runner->GetTransform().Position().z : startZ_;
        const float length = finishZ_ - startZ_;
        // A start at z 0, a finish at 200 and a death at 50 give 0.25. The length test avoids
        // dividing by zero, and the clamp holds deaths before the start or past the finish within
        // 0..1.
        const float share = length > 0.0f ? std::clamp((z - startZ_) / length, 0.0f, 1.0f) : 0.0f;
        run_->deaths.push_back({level_, share, z});
        if (tries >= settings_.maxAttempts) {
            run_->neverPassed = level_;
            runtime_.quitRequested = true;
        }
    }

    engine::Runtime& runtime_;
    CurveSettings settings_;
    // Not owned; null until Start.
    SeedRun* run_ = nullptr;
    engine::Ref<GameC> game_;
    engine::Ref<PlayerMovement> runner_;
    int level_ = 0;           // the level on the track; 0 before the first has loaded
    double attemptTime_ = 0;  // unscaled seconds since the level loaded
    float startZ_ = 0.0f;     // where the runner started and where the finish line is
    float finishZ_ = 0.0f;
};

// Scene 0 of the build list is the main scene that PlaySeed loads first, not a level, so a list of
// 17 scenes has 16 levels.
int LevelCount(const std::filesystem::path& content) { return engine::BuildList::Load(content).Count() - 1; }

// "12.5%" style cells: a share of a whole, or "-" when there is nothing to share.
std::string Percent(int part, int whole) {
    if (whole == 0) return "-";
    char text[16];
    // Rounded to a whole percent: 1 of 8 is 12.5 and prints as 13%. The cells of a row may
    // therefore not add up to 100.
    std::snprintf(text, sizeof text, "%d%%", static_cast<int>(std::lround(100.0 * part / whole)));
    return text;
}

// Writes all of `text` to the descriptor; false when it cannot.
bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        // A pipe may take only part of the text at once, so each pass goes on from the first byte
        // not yet written.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// A seed played in a child process, whose findings come back through a pipe.
struct Child {
    pid_t pid = -1;
    // The read end of the pipe, open until FinishChild closes it.
    int fd = -1;
    std::uint64_t seed = 0;
    std::string output;
};

// Starts a child that plays `seed`; false when the system will not make one.
bool StartChild(const CurveSettings& settings, std::uint64_t seed, Child& child) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    // The child gets a copy of the stdio buffers; emptying them first keeps text still waiting in
    // the parent from being printed a second time by a flush in the child.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    // The child plays the whole seed, writes its record in one go and leaves through _exit, so it
    // never returns into the parent's loop and does not run the exit handlers it inherited.
    if (pid == 0) {
        ::close(fds[0]);
        const bool written = WriteAll(fds[1], PlaySeed(settings, seed).Serialize());
        ::_exit(written ? 0 : 1);
    }
    ::close(fds[1]);
    // The parent's copy of the write end is closed by now, so a read gives 0 once the child has
    // ended. Left open, it would hide the end of the output, and children forked later would
    // inherit it as well.
    child = {pid, fds[0], seed, {}};
    return true;
}

// Waits for a finished child and reads what it found.
SeedRun FinishChild(Child& child) {
    ::close(child.fd);
    int status = 0;
    // Collects the exit status so that no zombie process stays behind; a wait interrupted by a
    // signal is started again.
    while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    SeedRun run = SeedRun::Parse(child.seed, child.output);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        // After a failed exit the text may be cut short, so everything parsed from it is dropped
        // and only the seed and the reason remain.
        run = SeedRun{};
        run.seed = child.seed;
        run.error = WIFSIGNALED(status) ? "the run stopped on signal " + std::to_string(WTERMSIG(status))
                                        : "the run could not report";
    }
    return run;
}

// Plays seeds 1..settings.seeds, up to one per processor at once; a seed the system will not
// give a process is played here.
std::vector<SeedRun> PlaySeeds(const CurveSettings& settings) {
    // Sixteen games' level loads would bury the table.
    if (engine::Log::MinimumLevel() < engine::LogLevel::Warning)
        engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    // hardware_concurrency may return 0 when the count is unknown; at least one job is needed for
    // the loop below to make progress.
    const size_t jobs = std::max(1u, std::thread::hardware_concurrency());
    std::vector<SeedRun> runs;
    std::vector<Child> children;
    std::uint64_t next = 1;
    const auto seeds = static_cast<std::uint64_t>(settings.seeds);
    while (next <= seeds || !children.empty()) {
        while (next <= seeds && children.size() < jobs) {
            Child child;
            if (StartChild(settings, next, child))
                children.push_back(std::move(child));
            else
                runs.push_back(PlaySeed(settings, next));
            ++next;
        }
        // Happens when the last seeds were all played in this process. Polling an empty list
        // without a timeout would wait forever.
        if (children.empty()) continue;
        std::vector<pollfd> polls;
        polls.reserve(children.size());
        for (const Child& child : children) polls.push_back({child.fd, POLLIN, 0});
        if (::poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // Goes backwards because erasing child i shifts only those after it, which are already
        // handled; polls[i] still belongs to children[i] for the rest.
        for (size_t i = children.size(); i-- > 0;) {
            // A closed pipe is reported as a hang-up even though only POLLIN was asked for, so
            // ended children get past this test too.
            if (polls[i].revents == 0) continue;
            char buffer[4096];
            // One block per child and round; anything longer waits for the next poll. Reading
            // while the children run also keeps a full pipe from blocking a child's write.
            const ssize_t n = ::read(children[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                children[i].output.append(buffer, static_cast<size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            // Reached at the end of the output, or on a read error other than an interruption.
            runs.push_back(FinishChild(children[i]));
            std::fprintf(stderr, "seed %llu played\n", static_cast<unsigned long long>(runs.back().seed));
            children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // Children finish in no fixed order; sorting makes the report independent of it.
    std::sort(runs.begin(), runs.end(), [](const SeedRun& a, const SeedRun& b) { return a.seed < b.seed; });
    return runs;
}

}  // namespace

std::string SeedRun::Serialize() const {
    std::ostringstream out;
    for (size_t i = 0; i < attempts.size(); ++i) out << "attempts " << i + 1 << ' ' << attempts[i] << '\n';
    for (const Death& death : deaths) out << "death " << death.level << ' ' << death.share << ' ' << death.z << '\n';
    if (neverPassed > 0) out << "stuck " << neverPassed << '\n';
    if (!error.empty()) out << "error " << error << '\n';
    return out.str();
}

SeedRun SeedRun::Parse(std::uint64_t seed, const std::string& text) {
    SeedRun run;
    run.seed = seed;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        if (word == "attempts") {
            int level = 0, count = 0;
            in >> level >> count;
            // Skips a level that would index before the start of the list; a number that cannot be
            // read becomes 0 and ends here as well.
            if (level < 1) continue;
            if (static_cast<int>(run.attempts.size()) < level) run.attempts.resize(static_cast<size_t>(level), 0);
            run.attempts[static_cast<size_t>(level - 1)] = count;
        } else if (word == "death") {
            Death death;
            in >> death.level >> death.share >> death.z;
            run.deaths.push_back(death);
        } else if (word == "stuck") {
            in >> run.neverPassed;
        } else if (word == "error") {
            // The message holds spaces, so the rest of the line is taken whole once the blank
            // after the keyword is skipped.
            std::getline(in >> std::ws, run.error);
        }
    }
    return run;
}

SeedRun PlaySeed(const CurveSettings& settings, std::uint64_t seed) {
    SeedRun run;
    run.seed = seed;
    // Declared before the runtime, so it is destroyed after it and the folder object outlasts
    // everything that stores there.
    const TemporaryFolder data;
    if (data.Path().empty()) {
        run.error = "storage error: cannot create a temporary data folder";
        return run;
    }
    try {
        engine::Runtime runtime;
        // The data folder is set before the preference store is first asked for, and the content
        // root before audio and physics, so each system comes up with its folder already known.
        runtime.SetDataDirectory(data.Path());
        runtime.GetSystem<engine::PreferenceStore>();
        runtime.SetContentRoot(settings.content);
        runtime.GetSystem<engine::Audio>();
        runtime.GetSystem<engine::PhysicsWorld>();
        engine::SceneManager& scenes = runtime.Scenes();
        scenes.LoadBuildList();
        scenes.LoadSceneNow(0);
        // The record the seed starts from names the first level to play.
        if (settings.first > 1) SLS::Data().Game.Level.SetValue(settings.first);
        Bot::Settings bot;
        bot.skill = Bot::Skill::Poor;
        bot.seed = seed;
        runtime.GetSystem<Bot>().Play(bot);
        runtime.GetSystem<CurveRecorder>().Start(settings, run);
        while (!runtime.quitRequested) runtime.Frame(settings.frameSeconds);
    } catch (const engine::ContentError& e) {
        // What the recorder noted before the exception stays in `run`, beside the error.
        run.error = std::string("content error: ") + e.what();
    } catch (const engine::StorageError& e) {
        run.error = std::string("storage error: ") + e.what();
    }
    return run;
}

std::string CurveTable(const std::vector<SeedRun>& runs, int levels, int maxAttempts, int first) {
    std::ostringstream out;
    char line[256];
    std::snprintf(line, sizeof line, "%5s %6s %13s %7s %6s %7s %7s %7s %8s %15s %13s\n", "level", "seeds",
                  "attempts/win", "deaths", "0-20%", "20-40%", "40-60%", "60-80%", "80-100%", "deadliest spot",
                  "never passed");
    out << line;
    for (int level = first; level <= levels; ++level) {
        int reached = 0, attempts = 0, wins = 0, stuck = 0;
        for (const SeedRun& run : runs) {
            // A seed with a shorter list never ended an attempt at this level and counts in none
            // of the row's seed figures.
            if (static_cast<int>(run.attempts.size()) < level) continue;
            ++reached;
            attempts += run.attempts[static_cast<size_t>(level - 1)];
            // Wins are worked out, not recorded: a seed that reached the level counts as a win
            // unless this is the level it gave up on.
            if (run.neverPassed == level)
                ++stuck;
            else
                ++wins;
        }
        std::array<int, kFifths> fifths{};
        std::map<long, int> spots;  // deaths by stretch of kSpotLength units
        int deaths = 0;
        for (const SeedRun& run : runs)
            for (const Death& death : run.deaths) {
                if (death.level != level) continue;
                ++deaths;
                // A share of 0.25 gives 1.25 and falls in the second fifth; a share of exactly 1
                // gives 5 and is clamped into the last one.
                ++fifths[static_cast<size_t>(std::clamp(static_cast<int>(death.share * kFifths), 0, kFifths - 1))];
                // Stretches are counted in world z, not from the start: z 50 gives 12.5 and so
                // stretch 12, which covers 48 up to 52. Flooring keeps the stretches equally long
                // below zero too.
                ++spots[std::lround(std::floor(death.z / kSpotLength))];
            }
        std::string perWin = "-";
        if (wins > 0) {
            char text[32];
            // Attempts of seeds that gave up count as well: one seed winning on its 4th attempt
            // and another stuck after 20 give 24.00.
            std::snprintf(text, sizeof text, "%.2f", static_cast<double>(attempts) / wins);
            perWin = text;
        } else if (reached > 0) {
            perWin = "never won";
        }
        std::string spot = "-";
        if (!spots.empty()) {
            // Of equally deadly stretches the first found wins, which is the one with the lowest z
            // because the map is ordered.
            const auto worst = std::max_element(spots.begin(), spots.end(),
                                                [](const auto& a, const auto& b) { return a.second < b.second; });
            // Names the middle of the stretch: 12 becomes 12.5 times 4, so z 50.
            const long z = std::lround((static_cast<float>(worst->first) + 0.5f) * kSpotLength);
            spot = "z " + std::to_string(z) + " (" + Percent(worst->second, deaths) + ")";
        }
        // The column widths repeat those of the header line and have to change with them.
        std::snprintf(line, sizeof line, "%5d %6d %13s %7d %6s %7s %7s %7s %8s %15s %13d\n", level, reached,
                      perWin.c_str(), deaths, Percent(fifths[0], deaths).c_str(), Percent(fifths[1], deaths).c_str(),
                      Percent(fifths[2], deaths).c_str(), Percent(fifths[3], deaths).c_str(),
                      Percent(fifths[4], deaths).c_str(), spot.c_str(), stuck);
        out << line;
    }
    std::map<int, std::string> gaveUp;  // seeds by the level they gave up on
    for (const SeedRun& run : runs)
        if (run.neverPassed > 0 && run.error.empty())
            gaveUp[run.neverPassed] += (gaveUp[run.neverPassed].empty() ? "" : ", ") + std::to_string(run.seed);
    for (const auto& [level, seeds] : gaveUp)
        out << "level " << level << " not passed in " << maxAttempts << " attempts by seed"
            << (seeds.find(',') != std::string::npos ? "s " : " ") << seeds << '\n';
    for (const SeedRun& run : runs)
        if (!run.error.empty()) out << "seed " << run.seed << ": " << run.error << '\n';
    return out.str();
}

// Takes the settings by value because a level count of 0 is replaced by that of the build list.
// The list is read first, so a broken one ends the command before any seed is played.
int RunDifficultyCurve(CurveSettings settings) {
    int available = 0;
    try {
        available = LevelCount(settings.content);
    } catch (const engine::ContentError& e) {
        std::fprintf(stderr, "content error: %s\n", e.what());
        return kExitContentError;
    }
    if (settings.levels == 0) settings.levels = available;
    if (settings.levels > available && !settings.pastBuildList) {
        std::fprintf(stderr, "--levels: the build list has %d levels, got %d\n", available, settings.levels);
        return kExitBadArguments;
    }
    const std::vector<SeedRun> runs = PlaySeeds(settings);
    std::printf(
        "poor bot, %d seeds, levels %d to %d in order, at most %d attempts a level; the percentages are the "
        "shares of a level's deaths by where they fell between the start and the finish line\n",
        settings.seeds, settings.first, settings.levels, settings.maxAttempts);
    std::fputs(CurveTable(runs, settings.levels, settings.maxAttempts, settings.first).c_str(), stdout);
    // An exception in a child reaches this process only as text, so the prefix must match the one
    // PlaySeed writes. Timeouts, storage errors and seeds that gave up are reported but leave the
    // exit code at 0.
    for (const SeedRun& run : runs)
        if (run.error.starts_with("content error")) return kExitContentError;
    return 0;
}
