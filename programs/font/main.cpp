#include "console/ProgramMain.h"
#include "programs/font/FontProgram.h"

#ifdef _WIN32
int wmain(int argc, wchar_t **argv) {
#else
int main(int argc, char **argv) {
#endif
    return runConsoleProgram(runFontProgram, argc, argv);
}
