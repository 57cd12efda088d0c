/*
 * Turns the command line into relay settings, then polls the server in this thread until a stop is
 * requested. A build for the browser only logs a refusal and returns 1.
 */
#include "app/ServeCommand.h"

#include <exception>

#include "app/Options.h"
#include "app/StopSignal.h"

#ifndef __EMSCRIPTEN__
#include "platform/lockstep/RelayServer.h"
#endif

namespace lapout {

int ServeCommand::Run(const Options& options, std::ostream& log) {
#ifdef __EMSCRIPTEN__
    static_cast<void>(options);
    log << "lapout: --serve needs the native build: this one has no UDP\n";
    return 1;
#else
    RelaySettings settings;
    settings.port = options.port.value_or(kDefaultPort);
    // With --port 5000 and no WebSocket port given, both use 5000; UDP and TCP ports are numbered
    // separately, so they do not collide.
    if (!options.webSocketOff) settings.webSocketPort = options.webSocketPort.value_or(settings.port);
    // The option may hold a fraction: 1.5 minutes become 90000 ms. Options not given leave the
    // defaults of the settings in place.
    if (options.lobbyMinutes)
        settings.lobbyTimeoutMs = static_cast<std::uint32_t>(*options.lobbyMinutes * 60000.0);
    if (options.maxConnections) settings.maxConnections = *options.maxConnections;
    if (options.maxRooms) settings.maxRooms = *options.maxRooms;
    if (options.maxConnectionsPerAddress)
        settings.maxConnectionsPerAddress = *options.maxConnectionsPerAddress;
    if (options.maxRoomsPerAddress) settings.maxRoomsPerAddress = *options.maxRoomsPerAddress;
    // Flushes after each line, so the log can be followed while the server runs.
    const auto write = [&log](const std::string& line) { log << "lapout: " << line << std::endl; };
    std::unique_ptr<RelayServer> server;
    try {
        server = std::make_unique<RelayServer>(settings, write);
    } catch (const std::exception& e) {
        log << "lapout: " << e.what() << "\n";
        return 1;
    }
    StopSignal::Install();
    // Reports the ports the server itself gives, not the ones asked for.
    write("relay server listening on UDP port " + std::to_string(server->port()) +
          (server->webSocketPort()
               ? " and for WebSockets on TCP port " + std::to_string(*server->webSocketPort())
               : std::string()));
    // A signal ends the wait early (EINTR), so stopping takes no longer than
    // the rest of one poll.
    while (!StopSignal::Requested()) server->Poll(100);
    write("stopping with " + std::to_string(server->rooms()) + " rooms open");
    return 0;
#endif
}

}  // namespace lapout
