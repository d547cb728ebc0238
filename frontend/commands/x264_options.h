// x264's options as our lines use them: one table that says, for each
// option, the settings fields it carries, how its value maps onto them, the
// lines (dialect) that write it and the first x264 build that refuses it;
// and one reader of an x264 call's options. The option fragments write what
// the table lists (a test reads every line they make back through it), the
// job reader and the check of a build's refusals read lines through it, and
// a preset's definition ("--ref 5 --subme 8 --trellis 2") sets the fields
// through it.
#pragma once

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "frontend/settings/settings.h"

namespace commands {

// The lines that write an option.
enum class Dialect { both, classic, current };

// How an option's value maps onto the settings: the fields set, or why the
// value is one no field holds (subme 9 where the partition decision ends at
// 8); nothing when it is held.
using ApplyOption = std::optional<std::string> (*)(settings::Settings& s, const std::string& value);

struct X264Option {
    const char* name;   // as our lines write it: "-m", "--me", "--no-cabac"
    const char* alias;  // x264's other spelling ("--subme" for "-m"); nullptr when none
    bool takes_value;   // the next word is its value
    const char* fields; // the settings keys it carries ("ms range"); "" for none
    Dialect dialect;    // the lines that write it
    int refused_from;   // the first build that refuses it; never_refused when none does
    ApplyOption apply;  // how its value sets the fields; nullptr for no field
};
constexpr int never_refused = INT_MAX;

// Every option our lines write, and the options of x264's presets and tunes
// (some of which no field holds: --rc-lookahead, --no-mbtree, --psy-rd, ...).
const std::vector<X264Option>& x264_options();
// The option of a name or an alias; nullptr for an option x264 has that the
// table does not know.
const X264Option* find_x264_option(const std::string& name);

// One option of an x264 call as x264 reads it: its name, its value (quotes
// taken away, "%%" read as "%"), and the table's row; a word that is no
// option (the input) has an empty name.
struct OptionWord {
    std::string name, value;
    const X264Option* option = nullptr;
    std::string text; // as the line writes it, quotes included: "--direct \"auto\""
};
// The options of a script line's x264 call, up to its pipe into the log; or
// of a bare list of options ("--ref 5 --subme 8"). Empty for a line that
// runs no x264.
std::vector<OptionWord> read_x264_options(const std::string& line);
std::vector<OptionWord> read_option_list(const std::string& options);

// Sets the fields the options carry, in order, as the same value typed into
// each field would (the corrections are the caller's). What no field holds
// is returned, each as the option with its value ("--rc-lookahead 50"), in
// order.
std::vector<std::string> apply_x264_options(settings::Settings& s,
                                            const std::vector<OptionWord>& options);

} // namespace commands
