/*
 * Parses a cell's size from text and hooks that parser into CLI11, where a non-empty message
 * becomes a ValidationError.
 */
#include "programs/font/CellOption.h"

#include "console/OptionChecks.h"

#include <cstdint>
#include <tuple>

std::string cellSize(std::string_view option, std::string_view value, CellSize &cell) {
    // The first x splits the value, so 8x16x2 leaves 16x2 as the height's digits.
    const std::size_t times = value.find('x');
    if (times == std::string_view::npos) {
        return std::string(option) + " must be WIDTHxHEIGHT in pixels, such as 8x16, not '" +
               std::string(value) + "'";
    }
    const option_checks::NumberRange range{.least = kLeastCellSide, .most = kMostCellSide};
    std::uintmax_t width = 0;
    std::uintmax_t height = 0;
    for (const auto &[side, digits, number] :
         {std::tuple("'s width", value.substr(0, times), &width),
          std::tuple("'s height", value.substr(times + 1), &height)}) {
        if (const std::string error = option_checks::wholeNumber(std::string(option) + side, digits,
                                                                 range, kMostCellSide, *number);
            !error.empty()) {
            return error;
        }
    }
    // Reached only when both sides passed, so a refused value leaves cell as it was.
    cell = {static_cast<int>(width), static_cast<int>(height)};
    return {};
}

CLI::Option *addCellOption(CLI::App &app, const std::string &name, CellSize &cell,
                           const std::string &description) {
    // The callback runs after this function has returned: name is therefore copied, and cell, held
    // by reference, must outlive the parse.
    const auto take = [name, &cell](const std::string &value) {
        if (const std::string error = cellSize(name, value, cell); !error.empty()) {
            throw CLI::ValidationError(error);
        }
    };
    return app.add_option_function<std::string>(name, take, description)->type_name("WxH");
}
