#pragma once

// Tells the platform the program's name, version and desktop entry.
void describeProgram();
