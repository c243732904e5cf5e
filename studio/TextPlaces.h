#pragma once

#include <cstddef>

class QPlainTextEdit;

// Selects the character a message points at, its 1-based line and column
// (columns count code points, as the programs count them), and gives the
// editor the focus. A line the text does not have selects nothing.
void selectPlace(QPlainTextEdit &text, std::size_t line, std::size_t column);
