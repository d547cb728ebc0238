/*
 * Small string helpers for path parts, letter case, trimming, splitting lines, printing numbers
 * and percent escaping in batch scripts; every path part splits at the last backslash or slash.
 */
#include "frontend/commands/text_parts.h"

#include <cstdio>

#include "frontend/settings/ascii_case.h"

namespace commands {

namespace {

// This is the index where the file name starts: just past the last separator, or 0 when there is
// none.
size_t name_start(const std::string& path) {
    size_t sep = path.find_last_of("\\/");
    return sep == std::string::npos ? 0 : sep + 1;
}

} // namespace

std::string folder_part(const std::string& path) {
    return path.substr(0, name_start(path));
}

std::string file_name(const std::string& path) {
    return path.substr(name_start(path));
}

bool has_extension_dot(const std::string& path) {
    return path.find('.', name_start(path)) != std::string::npos;
}

std::string extension(const std::string& path) {
    if (!has_extension_dot(path)) return "";
    // has_extension_dot ensures that the last dot lies in the file name, so "D:\a.b\clip" gives an
    // empty extension.
    return path.substr(path.find_last_of('.') + 1);
}

std::string output_stem(const std::string& path) {
    // Only the extension is removed, so "clip.mkv" gives "clip."; "clip." has an empty extension
    // and stays whole.
    return path.substr(0, path.size() - extension(path).size());
}

std::string upper(std::string text) {
    return settings::ascii_upper(text);
}

bool begins_with(const std::string& line, const std::string& text) {
    return line.compare(0, text.size(), text) == 0;
}

std::string trim_spaces(const std::string& text) {
    size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) return "";
    // Only spaces are trimmed; tabs stay.
    return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        // A final LF moves start to the end, so no empty line follows: "a\r\nb\n" gives "a" and
        // "b".
        start = end + 1;
    }
    return lines;
}

std::string ratio_text(double value) {
    char buf[64];
    // The value passes through float first, so the digits printed are those of the
    // single-precision value.
    std::snprintf(buf, sizeof buf, "%.6f", static_cast<double>(static_cast<float>(value)));
    return buf;
}

std::string script_name(const std::string& name) {
    std::string out;
    for (char c : name) {
        out += c;
        // Each % is doubled: "50%" gives "50%%".
        if (c == '%') out += '%';
    }
    return out;
}

std::string name_in_script(const std::string& written) {
    std::string out;
    for (size_t i = 0; i < written.size(); ++i) {
        out += written[i];
        // Only pairs collapse: "%%" gives "%", and a lone "%" stays.
        if (written[i] == '%' && i + 1 < written.size() && written[i + 1] == '%') ++i;
    }
    return out;
}

} // namespace commands
