/*
 * Checks which folder DefaultDataDir picks from XDG_DATA_HOME and HOME, setting each variable for
 * one scope at a time so that the process environment is put back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/store/DataDir.h"

namespace lapout {
namespace {

// Sets or clears an environment variable for one scope.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied at once, since a later setenv may invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    // Without a value when the variable was unset, which differs from set but empty.
    std::optional<std::string> old_;
};

TEST(DefaultDataDir, FollowsXdgDataHomeAndOtherwiseTheHomeFolder) {
    ScopedEnv home("HOME", "/home/racer");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
        EXPECT_EQ(DefaultDataDir(), "/data/xdg/lapout");
    }
    for (const char* ignored : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        ScopedEnv xdg("XDG_DATA_HOME", ignored);
        EXPECT_EQ(DefaultDataDir(), "/home/racer/.local/share/lapout")
            << (ignored ? ignored : "(unset)");
    }
}

}  // namespace
}  // namespace lapout
