#include "app/CommandLine.h"
namespace app {
int RunFromCommandLine(int, char**) { return 0; }
}
