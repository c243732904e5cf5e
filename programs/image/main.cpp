#include "console/ProgramMain.h"
#include "programs/image/ImageProgram.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#ifdef _WIN32
int wmain(int argc, wchar_t **argv) {
#else
int main(int argc, char **argv) {
#endif
#ifdef __GLIBC__
    // A picture passes through a few buffers of its size one after another:
    // glibc gave each back to the system as it was freed, and the next faulted
    // every page in again. A heap that grows and shrinks 4 MiB at a time keeps
    // them for the next, a third of the faults of a 240 x 320 photo.
    mallopt(M_TOP_PAD, 4 << 20);
#endif
    return runConsoleProgram(runImageProgram, argc, argv);
}
