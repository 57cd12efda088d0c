#include "app/Main.h"

#include <string>

#include "desktop/DesktopApp.h"

// The desktop program: the whole game with its window. `lapout` starts this
// one when a window is wanted; run directly, it behaves the same.
int main(int argc, char** argv) {
    lapout::WindowFrontend window;
    window.unavailable = []() -> std::string {
        return lapout::DesktopApp::DisplayAvailable() ? "" : "no display available";
    };
    window.run = &lapout::DesktopApp::Run;
    return lapout::Main(argc, argv, window);
}
