#include "app/DesktopProgram.h"
#include "app/Main.h"

int main(int argc, char** argv) {
    return lapout::Main(argc, argv, lapout::DesktopProgram::Launcher(argv));
}
