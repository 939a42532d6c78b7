#pragma once
// Texts from files (channel names, settings texts, language texts, paths) shown on a terminal:
// every character a terminal would act on instead of show is written as an escape, so a name
// holding ESC [2J lists as "\x1B[2J" rather than clearing the screen. Exports keep the exact
// bytes in their own formats; this is for listings and messages only.

#include <cstddef>
#include <string>

namespace torvak {

/// The UTF-8 text with C0 controls, DEL and C1 controls written as "\xNN" (the character's
/// value), bytes that are not valid UTF-8 as "\xNN" (the byte's value), and the characters that
/// break or reorder lines (U+2028, U+2029, the bidirectional controls) as "\uNNNN". Everything
/// else, backslashes included, is unchanged.
std::string EscapeForDisplay(const std::string& text);

/// The number of characters of a UTF-8 text (each invalid byte counts as one), for lining up
/// columns.
std::size_t DisplayLength(const std::string& text);

} // namespace torvak
