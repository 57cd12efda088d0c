#pragma once

#include <ostream>

namespace lapout {

struct Options;

// `lapout --serve [--port P]`: the relay server of online races, until
// SIGINT or SIGTERM. What it does (listening, rooms opened, started and
// closed) goes to `log`, a line each.
class ServeCommand {
  public:
    static constexpr int kDefaultPort = 47800;

    static int Run(const Options& options, std::ostream& log);
};

}  // namespace lapout
