#pragma once

#include <string>
#include <tuple>

// A parameterised test is named after its row, so that a failure says which
// row it was; a row combined from several tables takes their names, joined
// by '_'.
template <typename Row> std::string nameOfRowValue(const Row &row) {
    return std::string(row.name);
}

template <typename... Rows> std::string nameOfRowValue(const std::tuple<Rows...> &rows) {
    return std::apply(
        [](const auto &first, const auto &...rest) {
            std::string name(first.name);
            ((name += std::string("_") + rest.name), ...);
            return name;
        },
        rows);
}

inline constexpr auto nameOfRow = [](const auto &row) { return nameOfRowValue(row.param); };
