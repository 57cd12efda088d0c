// A writer process is killed with SIGKILL at random moments. Afterwards the
// store must open cleanly and hold every value whose write had returned.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/SqlitePreferenceStore.h"
#include "tests/platform/store/TempDir.h"

namespace lapout {
namespace {

struct Step {
    std::string key;
    PreferenceValue value;
};

// The writer's n-th write. A key changes type from one write to the next, and
// the float patterns include NaNs, so type and bits are both checked.
Step StepAt(std::uint64_t n) {
    std::string key = "key" + std::to_string(n % 7);
    auto mixed = static_cast<std::uint32_t>(n * 2654435761u);
    switch (n % 3) {
        case 0:
            return {key, static_cast<std::int32_t>(mixed)};
        case 1:
            return {key, std::bit_cast<float>(mixed)};
        default:
            return {key, "value " + std::to_string(n)};
    }
}

void Apply(PreferenceStore& store, const Step& step) {
    switch (step.value.index()) {
        case 0:
            store.SetInt(step.key, std::get<std::int32_t>(step.value));
            break;
        case 1:
            store.SetFloat(step.key, std::get<float>(step.value));
            break;
        default:
            store.SetString(step.key, std::get<std::string>(step.value));
            break;
    }
}

// True when the store holds exactly `value` (type and bits) under `key`, or no
// such key when `value` is empty. Two different defaults tell a stored value
// from a default.
bool Holds(PreferenceStore& store, const std::string& key,
           const std::optional<PreferenceValue>& value) {
    if (!value) return !store.HasKey(key);
    switch (value->index()) {
        case 0: {
            auto v = std::get<std::int32_t>(*value);
            return store.GetInt(key, 1) == v && store.GetInt(key, 2) == v;
        }
        case 1: {
            auto bits = std::bit_cast<std::uint32_t>(std::get<float>(*value));
            return std::bit_cast<std::uint32_t>(store.GetFloat(key, 1.0f)) == bits &&
                   std::bit_cast<std::uint32_t>(store.GetFloat(key, 2.0f)) == bits;
        }
        default: {
            const auto& v = std::get<std::string>(*value);
            return store.GetString(key, "\x01") == v && store.GetString(key, "\x02") == v;
        }
    }
}

[[noreturn]] void RunWriter(const std::filesystem::path& dir, std::uint64_t first, int reportFd) {
    Log log;
    auto store = SqlitePreferenceStore::Open(dir, log);
    if (!store->Persistent() || !log.Lines().empty()) _exit(3);
    for (std::uint64_t n = first;; ++n) {
        Apply(*store, StepAt(n));
        // Reported only once Set has returned: these are the writes that must survive.
        if (write(reportFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(4);
    }
}

class KillTest {
  public:
    explicit KillTest(unsigned seed) : rng_(seed) {}

    // One round: start a writer, let it run for a random while, kill it, check.
    void Round() {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            RunWriter(dir_.Path(), next_, fds[1]);
        }
        close(fds[1]);

        // Mostly kill mid-stream; now and then right away, to hit the open and
        // the first schema write.
        std::uniform_int_distribution<int> delayMs(0, 40);
        int delay = (rng_() % 8 == 0) ? 0 : delayMs(rng_);
        std::optional<std::uint64_t> last;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(delay);
        bool killed = false;
        for (;;) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (!killed && left.count() <= 0) {
                kill(pid, SIGKILL);
                killed = true;
            }
            pollfd pfd{fds[0], POLLIN, 0};
            poll(&pfd, 1, killed ? -1 : static_cast<int>(left.count()));
            if (pfd.revents == 0) continue;
            std::uint64_t n = 0;
            ssize_t got = read(fds[0], &n, sizeof n);
            if (got <= 0) break;  // the writer is gone
            ASSERT_EQ(got, static_cast<ssize_t>(sizeof n));
            last = n;
        }
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "writer ended by itself: " << status;

        if (last) {
            for (std::uint64_t n = next_; n <= *last; ++n) {
                Step step = StepAt(n);
                model_[step.key] = step.value;
            }
        }
        // The write under way at the kill may or may not have landed.
        const std::uint64_t inFlight = last ? *last + 1 : next_;
        Check(StepAt(inFlight));
        next_ = inFlight + 1;
    }

    std::uint64_t WritesSoFar() const { return next_; }

  private:
    void Check(const Step& inFlight) {
        Log log;
        auto store = SqlitePreferenceStore::Open(dir_.Path(), log);
        ASSERT_TRUE(store->Persistent());
        ASSERT_TRUE(log.Lines().empty())
            << "store did not open cleanly after a kill: " << log.Lines()[0];
        for (int k = 0; k < 7; ++k) {
            std::string key = "key" + std::to_string(k);
            auto it = model_.find(key);
            std::optional<PreferenceValue> before;
            if (it != model_.end()) before = it->second;
            if (key == inFlight.key && Holds(*store, key, inFlight.value)) {
                model_[key] = inFlight.value;
                continue;
            }
            ASSERT_TRUE(Holds(*store, key, before))
                << key << " lost a write that had returned (next write " << next_ << ")";
        }
    }

    testing::TempDir dir_;
    std::mt19937 rng_;
    std::uint64_t next_ = 0;
    std::map<std::string, PreferenceValue> model_;
};

unsigned SeedFromEnvironment() {
    const char* s = std::getenv("LAPOUT_SEED");
    unsigned seed =
        s != nullptr ? static_cast<unsigned>(std::strtoul(s, nullptr, 10)) : std::random_device{}();
    std::cout << "kill-test seed (set LAPOUT_SEED to repeat): " << seed << "\n";
    return seed;
}

// Named in every failure, since the seed printed at the start is far from the
// failing assertion in a long log.
std::string RepeatWith(unsigned seed) {
    return "kill-test seed " + std::to_string(seed) + ": LAPOUT_SEED=" + std::to_string(seed) +
           " repeats its kill delays";
}

void KillRounds(int rounds) {
    const unsigned seed = SeedFromEnvironment();
    SCOPED_TRACE(RepeatWith(seed));
    KillTest test(seed);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        test.Round();
        if (::testing::Test::HasFatalFailure()) return;
    }
    std::cout << "writes attempted across all kills: " << test.WritesSoFar() << "\n";
}

TEST(StoreCrash, KilledWriterLosesNothingThatHadReturned) {
    KillRounds(6);
}

TEST(SqliteCrash, SoakThousandKills) {
    const char* soak = std::getenv("LAPOUT_SOAK");
    if (soak == nullptr || std::string(soak) != "1") GTEST_SKIP() << "set LAPOUT_SOAK=1 to run";
    KillRounds(1000);
}

}  // namespace
}  // namespace lapout
