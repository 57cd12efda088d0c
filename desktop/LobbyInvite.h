#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lapout {

class PreferenceStore;

// The lobby's way in for friends on phones: the link that opens the web
// page in this room's lobby, a button that copies it, and its QR code to
// scan off the screen. The page's address is the saved "Online Web Page"
// when the player set one; otherwise the page is taken to be served beside
// the relay, as scripts/web.sh serves it (port 8080 of the relay's host, or
// of this computer's address on the local network when the relay is this
// computer's own).
class LobbyInvite {
  public:
    static constexpr const char* kPageKey = "Online Web Page";
    static constexpr int kDefaultPagePort = 8080;
    static constexpr const char* kCopy = "Copy link";

    // The page's address for a room on the relay at `host`; `lanAddress`:
    // this computer's on the local network ("" when it has none).
    static std::string PageAddress(PreferenceStore& store, const std::string& host,
                                   const std::string& lanAddress);

    // The room's link, once its code is known.
    void SetLink(std::string link);
    const std::string& link() const { return link_; }
    // Draws the section in the current ImGui window; true when the link was copied.
    bool Draw(float scale);

  private:
    std::string link_;
    int size_ = 0;              // modules a side
    std::vector<bool> dark_;    // row by row
};

}  // namespace lapout
