/*
 * Declares the function that runs the program from its raw arguments.
 */
#pragma once
namespace app {
int RunFromCommandLine(int argc, char** argv);
}
