#include "console/ProgramMain.h"
#include "programs/image/ImageProgram.h"

#ifdef _WIN32
int wmain(int argc, wchar_t **argv) {
#else
int main(int argc, char **argv) {
#endif
    return runConsoleProgram(runImageProgram, argc, argv);
}
