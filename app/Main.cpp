#include "app/Main.h"

#include <iostream>

namespace lapout {

int Main(int /*argc*/, char** /*argv*/) {
    std::cout << "lapout " << LAPOUT_VERSION << "\n";
    return 0;
}

}  // namespace lapout
