#pragma once

#include "glyphs/CellSize.h"

#include <CLI/CLI.hpp>

#include <string>
#include <string_view>

// The sides a cell option takes, in pixels: as many as --size, and no fewer
// than one, which the glyph core needs to draw anything.
inline constexpr int kLeastCellSide = 1;
inline constexpr int kMostCellSide = 256;

// A cell given as WxH, such as 8x16: why the value is wrong, in the option's
// name, or nothing when it is right and cell holds it.
std::string cellSize(std::string_view option, std::string_view value, CellSize &cell);

// An option of a cell's size, set only when given.
CLI::Option *addCellOption(CLI::App &app, const std::string &name, CellSize &cell,
                           const std::string &description);
