#include "support/SilentCrowd.h"

#include <enet/enet.h>

#include <stdexcept>

#include "platform/lockstep/RoomCodec.h"

namespace lapout {

SilentCrowd::SilentCrowd(const std::string& from, std::uint16_t serverPort,
                         std::size_t connections) {
    ENetAddress local{};
    enet_address_set_host_ip(&local, from.c_str());
    local.port = 0;
    host_ = enet_host_create(&local, connections, RoomCodec::kChannels, 0, 0);
    if (!host_) throw std::runtime_error("cannot open a UDP socket on " + from);
    ENetAddress server{};
    enet_address_set_host_ip(&server, "127.0.0.1");
    server.port = serverPort;
    for (std::size_t i = 0; i < connections; ++i)
        enet_host_connect(host_, &server, RoomCodec::kChannels, RoomCodec::kConnectData);
    thread_ = std::thread([this] { Run(); });
}

SilentCrowd::~SilentCrowd() {
    stop_ = true;
    thread_.join();
    enet_host_destroy(host_);
}

void SilentCrowd::Run() {
    const std::vector<std::uint8_t> create = RoomCodec::EncodeClient(CreateRoom{6, 1, "squat"});
    while (!stop_) {
        ENetEvent event;
        for (int got = enet_host_service(host_, &event, 5); got > 0;
             got = enet_host_check_events(host_, &event)) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                ++connected_;
                ENetPacket* packet = enet_packet_create(create.data(), create.size(),
                                                        ENET_PACKET_FLAG_RELIABLE);
                if (enet_peer_send(event.peer, RoomCodec::kReliableChannel, packet) < 0)
                    enet_packet_destroy(packet);
            } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                ++closed_;
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                enet_packet_destroy(event.packet);
            }
        }
    }
}

}  // namespace lapout
