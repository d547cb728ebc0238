// Names in the code pages Windows writes them in, and in UTF-8, which the
// nodes' file systems use. A job list kept by the window is in the ANSI code
// page (1252 on western Windows), a saved batch file in the console's (437,
// or 850), new jobs in the code page this program works in. The export turns
// each into UTF-8 and, for nodes whose file system uses another code page,
// from UTF-8 into that one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cluster {

enum class CodePage { utf8, cp1252, cp437, cp850 };

// "utf-8", "1252", "437", "850" (also "cp1252", "UTF8", ...); nothing for
// any other name.
std::optional<CodePage> code_page_named(const std::string& name);
// The names code_page_named takes, for a usage message: "utf-8, 1252, 437, 850".
extern const char* const code_page_names;

// Whether the bytes are UTF-8 throughout (plain ASCII is).
bool is_utf8(std::string_view bytes);
// The text in UTF-8; nothing when it is not valid in its code page (only
// UTF-8 text can be invalid).
std::optional<std::string> to_utf8(std::string_view text, CodePage from);
// UTF-8 text in a code page; nothing when a character has no place there, and
// `lacking` is then the first such character, in UTF-8.
std::optional<std::string> from_utf8(std::string_view utf8, CodePage to, std::string& lacking);

} // namespace cluster
