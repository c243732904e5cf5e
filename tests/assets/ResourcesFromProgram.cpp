// Resources read out of the built quelmar.exe by Windows' own loader, as
// Windows finds them: every type, name and language the program carries.

#include "tests/assets/WindowsResources.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>

namespace {

// Handed through the three nested enumerations as a LONG_PTR, so that the innermost callback can
// add to the list.
struct Search {
    HMODULE program;
    std::vector<Resource> resources;
};

// Runs once for each type, name and language. The bytes are copied, so they outlast the module.
// Data that can't be reached returns FALSE, which stops the enumeration.
BOOL CALLBACK addLanguage(HMODULE program, LPCWSTR type, LPCWSTR name, WORD language,
                          LONG_PTR search) {
    const HRSRC found = FindResourceExW(program, type, name, language);
    const HGLOBAL loaded = found == nullptr ? nullptr : LoadResource(program, found);
    const auto *data = static_cast<const std::uint8_t *>(LockResource(loaded));
    if (data == nullptr) {
        return FALSE;
    }
    // All of the program's types are numbers.
    reinterpret_cast<Search *>(search)->resources.push_back(
        {static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(type)), language,
         Bytes(data, data + SizeofResource(program, found))});
    return TRUE;
}

// Passes the inner result on, so a stop among the languages also stops the names and the types,
// and loadResources reports it as a failure.
BOOL CALLBACK addName(HMODULE program, LPCWSTR type, LPWSTR name, LONG_PTR search) {
    return EnumResourceLanguagesW(program, type, name, addLanguage, search);
}

BOOL CALLBACK addType(HMODULE program, LPWSTR type, LONG_PTR search) {
    return EnumResourceNamesW(program, type, addName, search);
}

} // namespace

std::vector<Resource> loadResources() {
    const std::string path = QUELMAR_PROGRAM;
    const std::wstring widePath(path.begin(), path.end());
    // Maps the program as data: its resources can be read, but none of its code runs.
    const HMODULE program = LoadLibraryExW(
        widePath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (program == nullptr) {
        ADD_FAILURE() << "Windows could not load " << path << " for its resources";
        return {};
    }
    Search search{program, {}};
    if (!EnumResourceTypesW(program, addType, reinterpret_cast<LONG_PTR>(&search))) {
        ADD_FAILURE() << "Windows could not list the resources of " << path;
    }
    // Comes after the enumeration, since the pointers from LockResource lead into the loaded
    // module.
    FreeLibrary(program);
    return search.resources;
}
