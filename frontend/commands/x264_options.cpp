/*
 * Holds one table of x264 options, and each row gives its spellings, whether it takes a value, the
 * settings keys it carries, its dialect, the first build refusing it and a function storing its
 * value. Text is split into words the way the command interpreter reads them. read_words then
 * pairs each option with its value using the table's takes_value, and apply_x264_options runs each
 * row's function in the given order. Whatever a row cannot store, and any option with no row or no
 * function, comes back as text for the caller to report.
 */
#include "frontend/commands/x264_options.h"

#include <cmath>
#include <cstdlib>

#include "frontend/commands/job.h"
#include "frontend/commands/text_parts.h"
#include "frontend/settings/choices.h"
#include "frontend/settings/text_number.h"

namespace commands {

using settings::Settings;

namespace {

using Held = std::optional<std::string>;
// An apply function returns this empty optional when its value was stored; any string returned
// instead is the option no field could hold.
const Held held = std::nullopt;

// A value no field holds: the option with its value, for the caller to tell.
Held not_held(const char* option, const std::string& value) {
    // "--trellis" with "3" gives "--trellis 3"; with an empty value only the option itself is
    // given.
    return std::string(option) + (value.empty() ? "" : " " + value);
}

// The index of a word in a choice list; -1 when it is none of them.
template <int N> int index_of(const settings::Choice (&list)[N], const std::string& word) {
    for (int i = 0; i < N; ++i)
        if (word == list[i].word) return i;
    return -1;
}

// A ratio written as a percentage over (or of) one: "1.40" is 40 over one.
std::string percent(double value, double offset) {
    // The result is (value - offset) times 100, rounded: --ipratio 1.4 with offset 1 gives "40",
    // and --qcomp 0.6 with offset 0 gives "60". Rounding rather than truncating keeps a product
    // just under a whole number from dropping by one.
    return std::to_string(static_cast<int>(std::lround((value - offset) * 100)));
}

// The partition decision whose subme level, in the lines' dialect, is
// `level`; -1 when none is ("6b" and "7b" are the classic levels with B-frame
// RDO, which --b-rdo selects).
int decision_of(const Settings& s, const std::string& level) {
    // The settings' own dialect picks which column of partition_decisions the level is compared
    // with, so the same level text can match different rows for classic and current lines.
    const bool current = settings::current_x264(s);
    for (int i = 0; i < static_cast<int>(std::size(settings::partition_decisions)); ++i) {
        const settings::PartitionDecision& d = settings::partition_decisions[i];
        // Classic lines skip the B-frame RDO rows, so --subme alone never lands on them; the first
        // row that matches wins.
        if ((current ? d.current : d.classic) == level && (current || !d.b_rdo)) return i;
    }
    return -1;
}

// Rows with a null apply carry no field, and apply_x264_options returns them with their value as
// not held. In each apply, the comma expression stores the value first and then yields held.
const std::vector<X264Option> table = {
    // What a pass is: the job's, not the settings' fields.
    {"-p", "--pass", true, "", Dialect::both, never_refused, nullptr},
    {"--stats", nullptr, true, "", Dialect::both, never_refused, nullptr},
    {"-B", "--bitrate", true, "", Dialect::both, never_refused, nullptr},
    {"-q", "--qp", true, "", Dialect::both, never_refused, nullptr},
    {"--crf", nullptr, true, "", Dialect::both, never_refused, nullptr},
    {"-o", "--output", true, "", Dialect::both, never_refused, nullptr},
    // r1177 (2009-07-01) shows progress by default and refuses --progress.
    {"--progress", nullptr, false, "", Dialect::classic, 1177, nullptr},
    {"--no-psnr", nullptr, false, "", Dialect::classic, never_refused, nullptr},
    {"--no-ssim", nullptr, false, "", Dialect::classic, never_refused, nullptr},
    {"--preset", nullptr, true, "", Dialect::current, never_refused, nullptr},
    {"--slow-firstpass", nullptr, false, "", Dialect::current, never_refused, nullptr},
    {"--tune", nullptr, true, "", Dialect::current, never_refused, nullptr},

    {"--cqm", nullptr, true, "cqm", Dialect::both, never_refused,
     [](Settings& s, const std::string& v) -> Held { return s.cqm = v, held; }},
    {"--cqmfile", nullptr, true, "cqm", Dialect::both, never_refused,
     [](Settings& s, const std::string& v) -> Held { return s.cqm = "\"" + v + "\"", held; }},
    {"--no-fast-pskip", nullptr, false, "fastpsk", Dialect::both, never_refused,
     [](Settings& s, const std::string&) -> Held { return s.fastpsk = 0, held; }},
    {"--no-dct-decimate", nullptr, false, "dctd", Dialect::both, never_refused,
     [](Settings& s, const std::string&) -> Held { return s.dctd = 0, held; }},
    {"--thread-input", nullptr, false, "apin", Dialect::both, never_refused,
     [](Settings& s, const std::string&) -> Held { return s.apin = 1, held; }},
    {"--mixed-refs", nullptr, false, "mxref", Dialect::both, never_refused,
     [](Settings& s, const std::string&) -> Held { return s.mxref = 1, held; }},
    {"--no-mixed-refs", nullptr, false, "mxref", Dialect::current, never_refused,
     [](Settings& s, const std::string&) -> Held { return s.mxref = 0, held; }},
    {"--scenecut", nullptr, true, "sct", Dialect::both, never_refused,
     [](Settings& s, const std::string& v) -> Held { return s.sct = v, held; }},
    {"-I", "--keyint", true, "maxgop", Dialect::both, never_refused,
     [](Settings& s, const std::string& v) -> Held { return s.maxgop = v, held; }},
    {"-i", "--min-keyint", true, "mingop", Dialect::both, never_refused,
     [](Settings& s, const std::string& v) -> Held { return s.mingop = v, held; }},
    {"--no-cabac", nullptr, false, "cab", Dialect::both, never_refused,
     [](Settings& s, const std::string&) -> Held { return s.cab = 0, held; }},
    {"-t", "--trellis", true, "tre", Dialect::both, never_refused,
     [](Settings& s, const std::string& v) -> Held {
         // The value must be one of trellis_choices' words, and its index is what the field
         // stores.
         const int t = index_of(settings::trellis_choices, v);
         if (t < 0) return not_held("--trellis", v);
         return s.tre = t, held;
     }},
    {"--me", nullptr, true, "ms", Dialect::both, never_refused,
     [](Settings& s, const std::string& v) -> Held {
         const int m = index_of(settings::me_methods, v);
         if (m < 0) return not_held("--me", v); // "tesa" is no method of ours
         return s.ms = m, held;
     }},
    {"--merange", nullptr, true, "range", Dialect::both, never_refused,
     [](Settings& s, const std::string& v) -> Held { return s.range = v, held; }},
    {"--sar", nullptr, true, "arx ary", Dialect::both, never_refused,
     [](Settings& s, const std::string& v) -> Held {
         // The value splits at the first colon: "4:3" sets arx "4" and ary "3". A value without a
         // colon is reported whole.
         const size_t colon = v.find(':');
         if (colon == std::string::npos) return not_held("--sar", v);
         return s.arx = v.substr(0, colon), s.ary = v.substr(colon + 1), held;
     }},
    {"--threads", nullptr, true, "thr", Dialect::both, never_refused,
     [](Settings& s, const std::string& v) -> Held { return s.thr = v == "auto" ? "0" : v, held; }},
    {"-r", "--ref", true, "ref", Dialect::both, never_refused,
     [](Settings& s, const std::string& v) -> Held { return s.ref = v, held; }},
    {"--nr", nullptr, true, "nr", Dialect::both, never_refused,
     [](Settings& s, const std::string& v) -> Held { return s.nr = v, held; }},
    {"-f", "--deblock", true, "fil deb-a deb-b", Dialect::both, never_refused,
     [](Settings& s, const std::string& v) -> Held {
         // Either ':' or ',' may separate the two strengths, so "-1:-1" and "-1,-1" read alike.
         const size_t colon = v.find_first_of(":,");
         if (colon == std::string::npos) return not_held("--deblock", v);
         const int a = settings::integer_value(v.substr(0, colon)),
                   b = settings::integer_value(v.substr(colon + 1));
         // A strength outside -6..6 is reported, and in that case nothing is stored, not even fil.
         if (a < -6 || a > 6 || b < -6 || b > 6) return not_held("--deblock", v);
         // deb_a and deb_b hold each strength shifted by six, so -6..6 becomes 0..12 and -1
         // becomes 5. fa and fb keep the signed text, and any accepted deblock value also turns
         // filtering on.
         s.fil = 1, s.deb_a = a + 6, s.deb_b = b + 6;
         s.fa = std::to_string(a), s.fb = std::to_string(b);
         return held;
     }},
    {"--nf", "--no-deblock", false, "fil", Dialect::both, never_refused,
     [](Settings& s, const std::string&) -> Held { return s.fil = 0, held; }},
    {"-b", "--bframes", true, "mb", Dialect::both, never_refused,
     [](Settings& s, const std::string& v) -> Held { return s.mb = v, held; }},
    {"--direct", nullptr, true, "dm", Dialect::both, never_refused,
     [](Settings& s, const std::string& v) -> Held {
         const int d = index_of(settings::direct_modes, v);
         if (d < 0) return not_held("--direct", v);
         return s.dm = d, held;
     }},
    // r996 (2008-09-30): bidirectional ME and B-frame RDO became part of the
    // subpixel refinement levels.
    {"--bime", nullptr, false, "bme", Dialect::classic, 996,
     [](Settings& s, const std::string&) -> Held { return s.bme = 1, held; }},
    {"--b-rdo", nullptr, false, "m", Dialect::classic, 996,
     [](Settings& s, const std::string&) -> Held {
         // Only decisions 5 and 7 move up a row; any other subme leaves m as it is. Options apply
         // in line order, so --b-rdo only has this effect when it comes after --subme.
         if (s.m == 5 || s.m == 7) ++s.m; // 6 and 7 become 6b and 7b
         return held;
     }},
    {"--no-b-adapt", nullptr, false, "ba", Dialect::both, never_refused,
     [](Settings& s, const std::string&) -> Held { return s.ba = 0, held; }},
    {"--b-adapt", nullptr, true, "ba", Dialect::current, never_refused,
     [](Settings& s, const std::string& v) -> Held {
         // Our lines leave current builds their own adaptive B-frame decision.
         if (v == "0") return s.ba = 0, held;
         // Every value other than "0" turns adaptive B-frames on, but only "1" counts as held;
         // "2", which the slower presets use, is reported.
         s.ba = 1;
         return v == "1" ? held : not_held("--b-adapt", v);
     }},
    {"--b-bias", nullptr, true, "bias", Dialect::both, never_refused,
     [](Settings& s, const std::string& v) -> Held { return s.bias = v, held; }},
    // Classic builds take it alone, current ones with a mode.
    {"--b-pyramid", nullptr, false, "bref", Dialect::both, never_refused,
     [](Settings& s, const std::string& v) -> Held {
         // No value or "normal" turns the pyramid on, and "none" turns it off. "strict" also turns
         // it on but is reported as not held.
         if (v.empty() || v == "normal") return s.bref = 1, held;
         if (v == "none") return s.bref = 0, held;
         s.bref = 1;
         return not_held("--b-pyramid", v);
     }},
    {"-w", "--weightb", false, "bwb", Dialect::both, never_refused,
     [](Settings& s, const std::string&) -> Held { return s.bwb = 1, held; }},
    {"--no-weightb", nullptr, false, "bwb", Dialect::current, never_refused,
     [](Settings& s, const std::string&) -> Held { return s.bwb = 0, held; }},
    {"--ratetol", nullptr, true, "bv", Dialect::both, never_refused,
     [](Settings& s, const std::string& v) -> Held {
         // The value is stored as a percentage of one: --ratetol 1.0 stores "100".
         return s.bv = percent(std::strtod(v.c_str(), nullptr), 0), held;
     }},
    {"--vbv-init", nullptr, true, "vib", Dialect::both, never_refused,
     [](Settings& s, const std::string& v) -> Held { return s.vib = v, held; }},
    {"--vbv-bufsize", nullptr, true, "vbs", Dialect::both, never_refused,
     [](Settings& s, const std::string& v) -> Held { return s.vbs = v, held; }},
    {"--vbv-maxrate", nullptr, true, "vmb", Dialect::both, never_refused,
     [](Settings& s, const std::string& v) -> Held { return s.vmb = v, held; }},
    {"--aq-mode", nullptr, true, "aq", Dialect::current, never_refused,
     [](Settings& s, const std::string& v) -> Held {
         // Any mode but 0 turns AQ on, but only 0 and 1 count as held: --aq-mode 2 stores aq 1 and
         // returns "--aq-mode 2".
         s.aq = v == "0" ? 0 : 1;
         return v == "0" || v == "1" ? held : not_held("--aq-mode", v);
     }},
    // The classic lines write the strength only with AQ on.
    {"--aq-strength", nullptr, true, "aq1", Dialect::both, never_refused,
     [](Settings& s, const std::string& v) -> Held {
         // For classic lines a strength implies AQ on; current lines keep aq as --aq-mode set it.
         if (!settings::current_x264(s)) s.aq = 1;
         return s.aq1 = v, held;
     }},
    // Never in mainline x264: it came with a separate adaptive-quantization patch.
    {"--aq-sensitivity", nullptr, true, "aq2", Dialect::classic, 0,
     [](Settings& s, const std::string& v) -> Held { return s.aq = 1, s.aq2 = v, held; }},
    {"--deadzone-inter", nullptr, true, "dzinter", Dialect::both, never_refused,
     [](Settings& s, const std::string& v) -> Held { return s.dzinter = v, held; }},
    {"--deadzone-intra", nullptr, true, "dzintra", Dialect::both, never_refused,
     [](Settings& s, const std::string& v) -> Held { return s.dzintra = v, held; }},
    {"--ipratio", nullptr, true, "kfb", Dialect::both, never_refused,
     [](Settings& s, const std::string& v) -> Held {
         // The value is stored as a percentage over one: --ipratio 1.4 stores "40", and 1.1 stores
         // "10".
         return s.kfb = percent(std::strtod(v.c_str(), nullptr), 1), held;
     }},
    {"--pbratio", nullptr, true, "bfr", Dialect::both, never_refused,
     [](Settings& s, const std::string& v) -> Held {
         return s.bfr = percent(std::strtod(v.c_str(), nullptr), 1), held;
     }},
    {"--qpmin", nullptr, true, "minqp", Dialect::both, never_refused,
     [](Settings& s, const std::string& v) -> Held { return s.minqp = v, held; }},
    {"--qpmax", nullptr, true, "maxqp", Dialect::both, never_refused,
     [](Settings& s, const std::string& v) -> Held { return s.maxqp = v, held; }},
    {"--qpstep", nullptr, true, "qps", Dialect::both, never_refused,
     [](Settings& s, const std::string& v) -> Held { return s.qps = v, held; }},
    {"--qcomp", nullptr, true, "vbr", Dialect::both, never_refused,
     [](Settings& s, const std::string& v) -> Held {
         return s.vbr = percent(std::strtod(v.c_str(), nullptr), 0), held;
     }},
    {"--8x8dct", nullptr, false, "a1", Dialect::both, never_refused,
     [](Settings& s, const std::string&) -> Held { return s.a1 = 1, held; }},
    {"--no-8x8dct", nullptr, false, "a1", Dialect::current, never_refused,
     [](Settings& s, const std::string&) -> Held { return s.a1 = 0, held; }},
    {"-A", "--partitions", true, "a2 a3 a4 a5 a6", Dialect::both, never_refused,
     [](Settings& s, const std::string& v) -> Held {
         // "all" sets all five partition flags; "none" matches no name and so clears them all.
         const bool all = v == "all";
         auto has = [&](const char* p) {
             // Commas are put around both the list and the name, so a name only matches a whole
             // item.
             return all || ("," + v + ",").find(std::string(",") + p + ",") != std::string::npos;
         };
         // Every flag is assigned, so a list clears the partitions it leaves out: "i8x8,i4x4" sets
         // a5 and a6 and clears a2, a3 and a4.
         s.a2 = has("p8x8"), s.a4 = has("p4x4"), s.a3 = has("b8x8"), s.a5 = has("i8x8");
         s.a6 = has("i4x4");
         return held;
     }},
    {"-m", "--subme", true, "m", Dialect::both, never_refused,
     [](Settings& s, const std::string& v) -> Held {
         // The level is read in the dialect the settings hold at call time; choose_preset switches
         // them to current first, so preset numbers are read on the current builds' scale.
         const int d = decision_of(s, v);
         if (d < 0) return not_held("--subme", v);
         return s.m = d, held;
     }},
    {"--no-chroma-me", nullptr, false, "cme", Dialect::both, never_refused,
     [](Settings& s, const std::string&) -> Held { return s.cme = 0, held; }},

    // What x264's presets and tunes set that no field of ours holds: with
    // the current lines x264 sets them itself from --preset and --tune.
    {"--rc-lookahead", nullptr, true, "", Dialect::current, never_refused, nullptr},
    {"--no-mbtree", nullptr, false, "", Dialect::current, never_refused, nullptr},
    {"--weightp", nullptr, true, "", Dialect::current, never_refused, nullptr},
    {"--psy-rd", nullptr, true, "", Dialect::current, never_refused, nullptr},
    {"--no-psy", nullptr, false, "", Dialect::current, never_refused, nullptr},
    {"--sync-lookahead", nullptr, true, "", Dialect::current, never_refused, nullptr},
    {"--sliced-threads", nullptr, false, "", Dialect::current, never_refused, nullptr},
    {"--force-cfr", nullptr, false, "", Dialect::current, never_refused, nullptr},
    {"--slices", nullptr, true, "", Dialect::current, never_refused, nullptr},
    {"--fast-pskip", nullptr, false, "fastpsk", Dialect::current, never_refused,
     [](Settings& s, const std::string&) -> Held { return s.fastpsk = 1, held; }},
};

// b-pyramid's value where current lines give it one.
bool is_pyramid_mode(const std::string& word) {
    // --b-pyramid's row takes no value, so read_words takes the next word as its value only when
    // it is one of these modes.
    return word == "none" || word == "strict" || word == "normal";
}

// A word as x264 gets it, and as the line writes it.
struct Word {
    std::string value, text;
};

// A word shorter than two characters, not starting with '-', or starting with '-' and a digit
// becomes an entry with an empty name and that word as its value.
std::vector<OptionWord> read_words(const std::vector<Word>& words) {
    std::vector<OptionWord> options;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i].value;
        OptionWord o;
        o.text = words[i].text;
        // A negative number is a value, not an option ("--deblock -1:-1" aside).
        if (w.size() < 2 || w[0] != '-' || (w[1] >= '0' && w[1] <= '9')) {
            o.value = w; // the input, or a stray word
            options.push_back(o);
            continue;
        }
        o.name = w;
        o.option = find_x264_option(w);
        // A known option takes the next word only when its row says so. An unknown option takes
        // the next word whenever that word does not start with '-'.
        const bool value =
            o.option ? o.option->takes_value : i + 1 < words.size() && words[i + 1].value[0] != '-';
        const bool pyramid =
            w == "--b-pyramid" && i + 1 < words.size() && is_pyramid_mode(words[i + 1].value);
        // The value's line text is joined to the option's so that the pair can be written back
        // exactly. At the last word there is nothing to take, and the option stays without a
        // value.
        if ((value || pyramid) && i + 1 < words.size()) {
            o.value = words[++i].value;
            o.text += " " + words[i].text;
        }
        options.push_back(o);
    }
    return options;
}

// Words as the command interpreter and x264 read them: quotes group, "%%"
// is one "%"; the words end at the pipe into the log.
std::vector<Word> split_words(const std::string& text) {
    // Quotes are kept in text but dropped from value, so "" still makes a word with an empty
    // value. Spaces and tabs outside quotes end a word. A '|' or "2>&1" outside quotes ends all
    // reading, and the word in progress is kept.
    std::vector<Word> words;
    Word word;
    bool quoted = false, any = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            quoted = !quoted, any = true;
            word.text += c;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (any) words.push_back(word);
            word = {}, any = false;
        } else if (!quoted && (c == '|' || text.compare(i, 4, "2>&1") == 0)) {
            break;
        } else if (c == '%' && i + 1 < text.size() && text[i + 1] == '%') {
            // "%%" becomes one '%' in value but stays "%%" in text; a lone '%' is kept as it is.
            word.value += '%', word.text += "%%", any = true, ++i;
        } else {
            word.value += c, word.text += c, any = true;
        }
    }
    if (any) words.push_back(word);
    return words;
}

} // namespace

const std::vector<X264Option>& x264_options() {
    return table;
}

// Searches in table order for an exact, case-sensitive match on name or alias, so "-b" and "-B"
// find different rows.
const X264Option* find_x264_option(const std::string& name) {
    for (const X264Option& o : table)
        if (name == o.name || (o.alias && name == o.alias)) return &o;
    return nullptr;
}

std::vector<OptionWord> read_x264_options(const std::string& line) {
    std::optional<std::string> call = x264_call(line);
    if (!call) return {};
    return read_words(split_words(call->substr(8))); // after "x264.exe"
}

std::vector<OptionWord> read_option_list(const std::string& options) {
    return read_words(split_words(options));
}

// Words with an empty name, such as the input, are skipped. An option with no row or no apply
// function is reported whole. Otherwise its apply runs and any reason it returns is added, in the
// options' order, and later options overwrite fields set by earlier ones.
std::vector<std::string> apply_x264_options(Settings& s, const std::vector<OptionWord>& options) {
    std::vector<std::string> not_held_here;
    for (const OptionWord& o : options) {
        if (o.name.empty()) continue;
        if (!o.option || !o.option->apply) {
            not_held_here.push_back(o.name + (o.value.empty() ? "" : " " + o.value));
            continue;
        }
        if (Held why = o.option->apply(s, o.value)) not_held_here.push_back(*why);
    }
    return not_held_here;
}

} // namespace commands
