#include "app/Main.h"

#include "app/DesktopProgram.h"

int main(int argc, char** argv) {
    return lapout::Main(argc, argv, lapout::DesktopProgram::Launcher(argv));
}
