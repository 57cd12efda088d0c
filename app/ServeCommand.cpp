#include "app/ServeCommand.h"

#include <csignal>
#include <exception>

#include "app/Options.h"

#ifndef __EMSCRIPTEN__
#include "platform/lockstep/RelayServer.h"
#endif

namespace lapout {

namespace {

volatile std::sig_atomic_t stop_requested = 0;

void RequestStop(int) {
    stop_requested = 1;
}

}  // namespace

int ServeCommand::Run(const Options& options, std::ostream& log) {
#ifdef __EMSCRIPTEN__
    static_cast<void>(options);
    log << "lapout: --serve needs the native build: this one has no UDP\n";
    return 1;
#else
    RelaySettings settings;
    settings.port = options.port.value_or(kDefaultPort);
    const auto write = [&log](const std::string& line) { log << "lapout: " << line << std::endl; };
    std::unique_ptr<RelayServer> server;
    try {
        server = std::make_unique<RelayServer>(settings, write);
    } catch (const std::exception& e) {
        log << "lapout: " << e.what() << "\n";
        return 1;
    }
    stop_requested = 0;
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    write("relay server listening on UDP port " + std::to_string(server->port()));
    // A signal ends the wait early (EINTR), so stopping takes no longer than
    // the rest of one poll.
    while (!stop_requested) server->Poll(100);
    write("stopping with " + std::to_string(server->rooms()) + " rooms open");
    return 0;
#endif
}

}  // namespace lapout
