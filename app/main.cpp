#include "app/Main.h"

#include <cstdlib>

#include "app/DesktopProgram.h"

int main(int argc, char** argv) {
    const int status = lapout::Main(argc, argv, lapout::DesktopProgram::Launcher(argv));
#ifdef __EMSCRIPTEN__
    // Under Node an online race's waits hand the event loop its turn
    // (Asyncify), after which what main returns reaches nobody: exit says it.
    std::exit(status);
#endif
    return status;
}
