/*
 * Serves a name held in memory from its bytes, so the text being edited wins over a disk file of
 * exactly that name; other names go to ConsoleInputs with a temporary console.
 */
#include "studio/StudioInputs.h"

#include "console/ConsoleInputs.h"
#include "studio/MemoryConsole.h"

std::optional<std::string>
StudioInputs::readPieces(const std::string &name, const std::function<void(std::size_t)> &size,
                         const std::function<bool(std::string_view)> &take, std::size_t largest) {
    if (const auto found = held.find(name); found != held.end()) {
        MemoryInputs memory;
        memory.put(name, found->second);
        return memory.readPieces(name, size, take, largest);
    }
    MemoryConsole console;
    ConsoleInputs files(console);
    return files.readPieces(name, size, take, largest);
}
