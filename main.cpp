/*
 * Passes the command-line arguments to Startup::_Main and returns its result as the process exit
 * status.
 */
#include "core/Startup.h"

int main(int argc, char** argv) {
    return Startup::_Main(argc, argv);
}
