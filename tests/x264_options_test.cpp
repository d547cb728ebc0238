// The one table of x264's options: every line the settings make reads back
// through it into the same settings, in both dialects; each build's
// refusals come from it; a preset's definition sets the fields it can.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "commands_fixture.h"
#include "frontend/commands/job.h"
#include "frontend/commands/job_block.h"
#include "frontend/commands/x264_history.h"
#include "frontend/commands/x264_options.h"
#include "frontend/settings/encode_modes.h"

using namespace commands;

namespace {

// Settings far from the example's, so that a field the table fails to set
// shows in the line made again.
settings::Settings other_settings() {
    settings::Settings s = test::example_settings();
    s.cqm = "jvt", s.fastpsk = 0, s.dctd = 0, s.apin = 1, s.mxref = 1, s.ref = "5", s.sct = "30";
    s.maxgop = "300", s.mingop = "20", s.tre = 2, s.ms = 2, s.range = "24", s.arx = "4";
    s.ary = "3", s.thr = "2", s.nr = "100", s.fa = "-2", s.fb = "1", s.deb_a = 4, s.deb_b = 7;
    s.mb = "3", s.dm = 1, s.bme = 0, s.ba = 0, s.bwb = 0, s.bref = 1, s.bias = "10";
    s.dzinter = "6", s.dzintra = "8", s.aq = 1, s.aq1 = "0.8", s.aq2 = "12", s.kfb = "10";
    s.bfr = "10", s.a1 = 0, s.a2 = 1, s.a3 = 0, s.a4 = 1, s.a5 = 0, s.a6 = 1, s.minqp = "5";
    s.maxqp = "40", s.qps = "3", s.vbr = "80", s.cme = 0, s.m = 6, s.bv = "150", s.vib = "0.8";
    s.vbs = "1000", s.vmb = "2000", s.upstat = 0;
    return s;
}

// Every field the table's options carry, set to what a new window starts
// with, and the fields of the options our lines write only when they are
// on (or off) to what a line means by leaving them out.
void reset_option_fields(settings::Settings& s) {
    for (const X264Option& o : x264_options()) {
        std::istringstream keys(o.fields);
        for (std::string key; keys >> key;)
            if (const settings::FieldSpec* f = settings::find_field(key))
                settings::set_field(s, *f, f->at_creation);
    }
    s.fastpsk = 1, s.dctd = 1, s.apin = 0, s.mxref = 0, s.cab = 1, s.tre = 0, s.fil = 1;
    s.bme = 0, s.ba = 1, s.bref = 0, s.bwb = 0, s.a1 = 0, s.cme = 1, s.aq = 0;
}

// The options of a line that describe its pass, not the settings: what
// apply_x264_options returns for them.
std::vector<std::string> pass_options(const std::vector<OptionWord>& words) {
    std::vector<std::string> names;
    for (const OptionWord& w : words)
        if (w.option && std::string(w.option->fields).empty())
            names.push_back(w.name + (w.value.empty() ? "" : " " + w.value));
    return names;
}

} // namespace

TEST(X264Options, EveryLineReadsBackIntoTheSameSettings) {
    for (const settings::Settings& start : {test::example_settings(), other_settings()})
        for (const char* dialect : {"classic", "current"})
            for (int mode = 0; mode < 14; ++mode) {
                settings::Settings s = start;
                s.x264cli = dialect;
                s.mode = mode;
                s.value = settings::mode_spec(mode).quantizer ? "20" : "1000";
                const JobList lines = job_block(s, {});
                for (size_t i = 0; i < lines.size(); ++i) {
                    if (!runs_x264(lines[i])) continue;
                    SCOPED_TRACE(lines[i]);
                    const std::vector<OptionWord> words = read_x264_options(lines[i]);
                    for (const OptionWord& w : words) {
                        if (w.name.empty()) continue; // the input
                        ASSERT_TRUE(w.option) << w.name << " is not in the table";
                        EXPECT_NE(w.option->dialect, dialect == std::string("classic")
                                                         ? Dialect::current
                                                         : Dialect::classic)
                            << w.name;
                    }
                    settings::Settings t = s;
                    reset_option_fields(t);
                    EXPECT_EQ(apply_x264_options(t, words), pass_options(words));
                    EXPECT_EQ(job_block(t, {})[i], lines[i]);
                }
            }
}

TEST(X264Options, EachBuildsRefusalsComeFromTheTable) {
    const std::string line = test::first_pass_line;
    const std::string classic_aq =
        "@x264.exe --progress --aq-strength 0.5 --aq-sensitivity 15 -m 6 --b-rdo -o nul a.y4m";
    struct Case {
        int build;
        std::vector<std::string> refused;
    } cases[] = {
        {900, {}},
        {996, {"--bime"}},
        {1177, {"--progress", "--bime"}},
        {3095, {"--progress", "--bime"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.build);
        EXPECT_EQ(refused_options(line, c.build), c.refused);
    }
    EXPECT_EQ(refused_options(classic_aq, 995), std::vector<std::string>{"--aq-sensitivity"});
    EXPECT_EQ(refused_options(classic_aq, 1177),
              (std::vector<std::string>{"--progress", "--aq-sensitivity", "--b-rdo"}));
    EXPECT_TRUE(refused_options("@rem " + classic_aq, 3095).empty()); // runs nothing
}

TEST(X264Options, APresetsDefinitionSetsTheFieldsItCanAndNamesTheRest) {
    settings::Settings s = test::example_settings();
    s.x264cli = "current";
    const std::vector<std::string> rest = apply_x264_options(
        s, read_option_list("--direct auto --rc-lookahead 50 --ref 5 --subme 8 --trellis 2 "
                            "--deblock -3:-3 --no-8x8dct --partitions none --me tesa "
                            "--aq-mode 0 --b-adapt 2 --no-weightb --no-mbtree"));
    EXPECT_EQ(rest, (std::vector<std::string>{"--rc-lookahead 50", "--me tesa", "--b-adapt 2",
                                              "--no-mbtree"}));
    EXPECT_EQ(s.dm, 2);
    EXPECT_EQ(s.ref, "5");
    EXPECT_EQ(s.m, 7); // "7(Best)": subme 8 in the current lines
    EXPECT_EQ(s.tre, 2);
    EXPECT_EQ(s.fa + ":" + s.fb, "-3:-3");
    EXPECT_EQ(s.deb_a, 3);
    EXPECT_EQ(s.a1 + s.a2 + s.a3 + s.a4 + s.a5 + s.a6, 0);
    EXPECT_EQ(s.aq, 0);
    EXPECT_EQ(s.ba, 1);
    EXPECT_EQ(s.bwb, 0);
    // Every option of the table has one entry, under each of its names.
    std::set<std::string> names;
    for (const X264Option& o : x264_options()) {
        EXPECT_TRUE(names.insert(o.name).second) << o.name;
        if (o.alias) {
            EXPECT_TRUE(names.insert(o.alias).second) << o.alias;
        }
    }
}
