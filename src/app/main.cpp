/*
 * Hands the command line on unchanged; the result becomes the exit status.
 */
#include "app/CommandLine.h"

int main(int argc, char** argv) {
    return app::RunFromCommandLine(argc, argv);
}
