#include "app/Main.h"

int main(int argc, char** argv) { return lapout::Main(argc, argv); }
