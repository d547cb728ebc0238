// Whole script lines: passes, target sizes, job blocks, audio and mux lines.
#include <gtest/gtest.h>

#include "commands_fixture.h"
#include "frontend/commands/audio_mux.h"
#include "frontend/commands/job_block.h"
#include "frontend/commands/job_check.h"
#include "frontend/commands/pass_command.h"
#include "frontend/commands/size_bitrate.h"
#include "frontend/settings/choices.h"
#include "frontend/settings/encode_modes.h"
#include "test_support.h"

using namespace commands;
using settings::Settings;

namespace {

using test::common;
using test::fast_first_pass_line;
using test::first_pass_line;
using test::second_pass_line;

// Takes the settings by value, so a caller's Settings keeps its own mode. Each call uses a fresh
// FakeProbe, so probe calls never carry from one line to the next.
std::string pass(Settings s, int mode) {
    test::FakeProbe probe;
    s.mode = mode;
    return test::pass_line(s, probe);
}

// The block "Add" makes, and the fields it empties after it.
JobList block(Settings& s, platform::MediaProbe& probe) {
    // Measures the target rate before building the block, as "Add" does. A block of more than two
    // lines is more than the "@echo." and "@echo+" markers of a refused job, so only then are the
    // four names cleared. A refused block keeps the names, as RefusedAndAudioOnlyJobs checks.
    commands::TargetRate rate = target_rate(s, probe);
    JobList jobs = job_block(s, rate);
    if (jobs.size() > 2)
        s.infile.clear(), s.outfile.clear(), s.statsname.clear(), s.logname.clear();
    return jobs;
}

// The " -B " piece of a pass in mode `s.mode`, its input measured.
std::string size_bitrate_fragment(const Settings& s, platform::MediaProbe& probe) {
    // Passes s.value beside the measured rate. With size mode off the fragment is built from the
    // value text alone.
    return bitrate_fragment(s, s.value, target_rate(s, probe));
}

JobList block(Settings& s) {
    test::FakeProbe probe;
    return block(s, probe);
}

size_t count_prefix(const JobList& jobs, const std::string& prefix) {
    size_t n = 0;
    // rfind(prefix, 0) == 0 tests whether the line starts with prefix, and the bool adds 0 or 1 to
    // the count.
    for (const auto& line : jobs) n += line.rfind(prefix, 0) == 0;
    return n;
}

} // namespace

TEST(PassCommand, ReproducesTheWorkedExampleLines) {
    Settings s = test::example_settings();
    // In the worked example, mode 3 gives the first pass, 5 the second pass and 4 the fast first
    // pass.
    EXPECT_EQ(pass(s, 3), first_pass_line);
    EXPECT_EQ(pass(s, 5), second_pass_line);
    EXPECT_EQ(pass(s, 4), fast_first_pass_line);
}

TEST(PassCommand, ModeDifferences) {
    Settings s = test::example_settings();
    // Mode 13's second pass is the plain second pass behind "@if errorlevel 1 ", so it runs only
    // when the size check before it fails.
    EXPECT_EQ(pass(s, 13), "@if errorlevel 1 " + second_pass_line);
    s.upstat = 0;
    std::string p2 = second_pass_line;
    // With upstat off the second pass writes " -p 2" instead of " -p 3". Five characters are
    // replaced, the width of " -p 3".
    p2.replace(p2.find(" -p 3"), 5, " -p 2");
    EXPECT_EQ(pass(s, 5), p2);
    s.crelog = 0;
    // With crelog off the runlog pipe is left out, so the line ends just before " 2>&1|".
    EXPECT_EQ(pass(s, 5), p2.substr(0, p2.find(" 2>&1|")));

    s = test::example_settings();
    // A fractional value passes through as typed: mode 1 gives "-q 20.5" and mode 2 gives "--crf
    // 20.5".
    s.value = "20.5";
    EXPECT_EQ(pass(s, 1),
              common + " -q 20.5 --qpmin 10 --qpmax 51 --8x8dct -A p8x8,b8x8,i8x8,i4x4 "
                       "--ipratio 1.400000 --pbratio 1.300000 -m 6 -o \"C:\\video\\movie.mp4\" "
                       "\"C:\\video\\movie.avs\" 2>&1|runlog.exe \"C:\\enc\\log\\movie.avs.txt\"");
    EXPECT_EQ(pass(s, 2),
              common + " --crf 20.5 --8x8dct -A p8x8,b8x8,i8x8,i4x4 -m 6 --qpmin 10 --qpmax 51 "
                       "--qpstep 4 --qcomp 0.600000 --ipratio 1.400000 --pbratio 1.300000 "
                       "--vbv-init 0.9 --vbv-bufsize 0 --vbv-maxrate 0 -o \"C:\\video\\movie.mp4\" "
                       "\"C:\\video\\movie.avs\" 2>&1|runlog.exe \"C:\\enc\\log\\movie.avs.txt\"");
    // Modes 8 and 9 open with a CRF first pass that writes the stats file. Mode 9 follows with a
    // shorter option set ("-A p8x8,i4x4 -m 3").
    const std::string crf_first = " --stats \"C:\\enc\\stats\\movie.avs.stat\" -p 1 --crf 20.5";
    EXPECT_NE(pass(s, 8).find(crf_first + " --8x8dct -A p8x8,b8x8,i8x8,i4x4 --ipratio"),
              std::string::npos);
    EXPECT_NE(pass(s, 9).find(crf_first + " -A p8x8,i4x4 -m 3 --qpmin"), std::string::npos);
    for (int mode : {3, 4, 8, 9})
        EXPECT_NE(pass(s, mode).find(" -o nul \"C:\\video\\movie.avs\""), std::string::npos);
    std::string m12 = pass(s, 12), m8 = pass(s, 8);
    // Modes 12 and 8 differ only in the output. Twenty-five characters, ' -o "C:\video\movie.mp4"
    // ' (1+2+1+1+18+1+1), are swapped for " -o nul ".
    EXPECT_EQ(m12.replace(m12.find(" -o \"C:\\video\\movie.mp4\" "), 25, " -o nul "), m8);

    // With cme off, mode 0 still has no --no-chroma-me while mode 1 gets it. Modes 1 and 2 carry
    // no --ratetol, and mode 1 no --vbv-init.
    s.cme = 0;
    EXPECT_EQ(pass(s, 0).find("--no-chroma-me"), std::string::npos);
    EXPECT_NE(pass(s, 1).find("--no-chroma-me"), std::string::npos);
    EXPECT_EQ(pass(s, 1).find("--ratetol"), std::string::npos);
    EXPECT_EQ(pass(s, 1).find("--vbv-init"), std::string::npos);
    EXPECT_EQ(pass(s, 2).find("--ratetol"), std::string::npos);
}

TEST(SizeBitrate, ComputesFromTheProbedLength) {
    // The arguments are size in MB, frame count, frame rate and audio kbps. 129470/23 is about
    // 5629.1 s, which rounds to 5629. (200·8388608 − 64·1024·5629)/5629 = 232513, and 232513/1002
    // = 232.
    EXPECT_EQ(size_bitrate(200, 129470, 23, 64), 232);
    EXPECT_EQ(size_bitrate(700, 129470, 23, 0), 5872025600LL / 5629 / 1002); // needs 64 bits
    EXPECT_EQ(size_bitrate(0, 129470, 23, 0), 0);
    // A zero size with audio gives a negative bitrate rather than nullopt.
    EXPECT_EQ(size_bitrate(0, 129470, 23, 64), -368902144LL / 5629 / 1002);
    EXPECT_EQ(size_bitrate(1, 25, 10, 0), 8388608 / 2 / 1002); // 2.5 s rounds to 2
    // Halves go to the even second: 2.5 becomes 2 and 3.5 becomes 4.
    EXPECT_EQ(size_bitrate(1, 35, 10, 0), 8388608 / 4 / 1002); // 3.5 s rounds to 4
    // No division by zero: an unknown rate, or under half a second.
    EXPECT_EQ(size_bitrate(200, 129470, 0, 0), std::nullopt);
    EXPECT_EQ(size_bitrate(200, 4, 10, 0), std::nullopt);
}

TEST(SizeBitrate, FragmentProbesOnlyWithSizeOn) {
    test::FakeProbe probe;
    // in.avs gives the 5629-second length used above. short.avs lasts 4/25 = 0.16 s, and still.avs
    // has no rate.
    probe.media["in.avs"] = {129470, 23};
    probe.media["short.avs"] = {4, 25};
    probe.media["still.avs"] = {0, 0};
    Settings s;
    s.infile = "in.avs", s.value = "1500", s.aud = 1, s.aub = "64";
    EXPECT_EQ(size_bitrate_fragment(s, probe), " -B 1500");
    // With size mode off, the value goes through unchanged and the input is never probed.
    EXPECT_EQ(probe.calls, 0);
    // The value text " 200.0MB", with its leading space and MB suffix, reads as 200 MB. With 64
    // kbps audio that gives the 232 from above.
    s.sizemode = 1, s.value = " 200.0MB";
    EXPECT_EQ(size_bitrate_fragment(s, probe), " -B 232");
    s.aud = 0;
    // With audio off nothing is subtracted: 200·8388608 = 1677721600 bits over 5629 s.
    EXPECT_EQ(size_bitrate_fragment(s, probe), " -B " + std::to_string(1677721600 / 5629 / 1002));
    for (const char* name : {"missing.avs", "short.avs", "still.avs"}) {
        s.infile = name;
        // A missing input, one under half a second, or one with no rate gives no " -B " piece at
        // all.
        EXPECT_EQ(size_bitrate_fragment(s, probe), "") << name;
    }
    s.mode = 0;
    // Mode 0's pass line never carries " -B ", even with size mode on.
    EXPECT_EQ(test::pass_line(s, probe).find(" -B "), std::string::npos);
}

TEST(Job, ConditionalModeBlock) {
    Settings s = test::example_settings();
    s.mode = 13, s.auto1pcrf = "16", s.minsize = "90", s.maxsize = "110";
    Settings first = s;
    // The conditional mode's first pass is mode 12 run at the auto1pcrf value. sizegate then
    // checks the output against minsize and maxsize before the conditional second pass.
    first.mode = 12, first.value = "16";
    JobList expected = {"@echo.",
                        "@echo Input:\"C:\\video\\movie.avs\"",
                        "@echo Output:\"C:\\video\\movie.mp4\"",
                        "@echo Encode Mode:Conditional Double Passes(1P-CRF)",
                        pass(first, 12),
                        "@sizegate.exe 90 110 \"C:\\video\\movie.mp4\"",
                        "@if errorlevel 1 " + second_pass_line,
                        "@echo+"};
    EXPECT_NE(expected[4].find("--stats \"C:\\enc\\stats\\movie.avs.stat\" -p 1 --crf 16"),
              std::string::npos);
    EXPECT_EQ(block(s), expected);
}

TEST(Job, AutomatedModesRestoreTheirFieldsAndClearTheNames) {
    // Each automated mode builds its passes by changing mode, value and aud for a while. The test
    // checks all three are back afterwards, while the names are cleared as for any block.
    for (int mode : {6, 7, 10, 11, 13}) {
        Settings s = test::example_settings();
        s.mode = mode, s.aud = 1;
        test::FakeProbe probe;
        JobList jobs = block(s, probe);
        EXPECT_EQ(s.mode, mode);
        EXPECT_EQ(s.value, "1000");
        EXPECT_EQ(s.aud, 1);
        EXPECT_EQ(s.infile + s.outfile + s.statsname + s.logname, "");
        // Two passes; audio and mux lines only after the last one.
        EXPECT_EQ(count_prefix(jobs, "@bepipe.exe"), 1u) << mode;
        // After the four header lines, jobs[4] is the first x264 pass. The audio line is fourth
        // from the end, right after the last x264 line, so audio waits for the final pass.
        EXPECT_EQ(jobs[jobs.size() - 4].find("@bepipe.exe"), 0u) << mode;
        EXPECT_NE(jobs[jobs.size() - 5].find("x264.exe"), std::string::npos) << mode;
        EXPECT_NE(jobs[4].find("x264.exe"), std::string::npos) << mode;
    }
    Settings s = test::example_settings();
    s.mode = 6;
    JobList six = block(s);
    EXPECT_EQ(six[4], first_pass_line);
    EXPECT_EQ(six[5], second_pass_line);
    s = test::example_settings();
    s.mode = 7;
    EXPECT_EQ(block(s)[4], fast_first_pass_line);
    s = test::example_settings();
    s.mode = 10, s.auto1pcrf = "18";
    JobList ten = block(s);
    // Mode 10's first pass is a CRF pass at auto1pcrf (here 18), followed by the usual second
    // pass.
    EXPECT_NE(ten[4].find(" -p 1 --crf 18 "), std::string::npos);
    EXPECT_EQ(ten[5], second_pass_line);
}

TEST(Job, AudioFollowsOnlyPassesThatWriteVideo) {
    for (int mode : {0, 1, 2, 3, 4, 5, 8, 9, 12}) {
        Settings s = test::example_settings();
        s.mode = mode, s.aud = 1;
        // Modes 3, 4, 8 and 9 write their video to nul, so an audio line after them would have
        // nothing to mux with.
        bool audio = !(mode == 3 || mode == 4 || mode == 8 || mode == 9);
        EXPECT_EQ(count_prefix(block(s), "@bepipe.exe"), audio ? 1u : 0u) << mode;
    }
}

TEST(Job, RefusedAndAudioOnlyJobs) {
    Settings s = test::example_settings();
    s.outfile = "";
    // An empty output refuses the job: only the two markers remain, and the names stay because the
    // block has no more than two lines.
    EXPECT_EQ(block(s), (JobList{"@echo.", "@echo+"}));
    EXPECT_EQ(s.infile, "C:\\video\\movie.avs");

    s = test::example_settings();
    // Muxer 4 builds an audio-only block even with aud off. The mode line is still echoed, but no
    // x264 line follows, and the block is long enough that the names are cleared.
    s.muxer = 4, s.aud = 0, s.ae = 1, s.aub = "64";
    EXPECT_EQ(block(s), (JobList{"@echo.", "@echo Input:\"C:\\video\\movie.avs\"",
                                 "@echo Output:\"C:\\video\\movie.mp4\"",
                                 "@echo Encode Mode:Automated Double Passes",
                                 "@bepipe.exe --script \"import(^C:\\video\\movie.avs^)\" | "
                                 "neroaacenc.exe -if - -of \"C:\\video\\movie.audio.mp4\" "
                                 "-ignorelength -cbr 64000",
                                 "@echo+"}));
    EXPECT_EQ(s.infile + s.outfile + s.statsname + s.logname, "");
}

TEST(AudioCommand, EveryEncoder) {
    const char* head = "@bepipe.exe --script \"import(^C:\\enc\\avs\\clip.avs^)\" | ";
    const char* expected[] = {
        "enc_aacplus.exe - \"D:\\v\\clip.audio.aac\" --cbr 96000",
        "neroaacenc.exe -if - -of \"D:\\v\\clip.audio.mp4\" -ignorelength -cbr 96000",
        "neroaacenc_sse2.exe -if - -of \"D:\\v\\clip.audio.mp4\" -ignorelength -cbr 96000",
        "neroaacenc.exe -if - -of \"D:\\v\\clip.audio.mp4\" -ignorelength -br 96000",
        "neroaacenc_sse2.exe -if - -of \"D:\\v\\clip.audio.mp4\" -ignorelength -br 96000",
        "neroaacenc.exe -if - -of \"D:\\v\\clip.audio.mp4\" -ignorelength -q 96.5",
        "neroaacenc_sse2.exe -if - -of \"D:\\v\\clip.audio.mp4\" -ignorelength -q 96.5",
    };
    Settings s;
    s.infile = "C:\\enc\\avs\\clip.avs", s.outfile = "D:\\v\\clip.mp4", s.aub = "96.5", s.muxer = 3;
    // Encoders 0–6 map to fixed command lines. "96.5" becomes 96000 in the -cbr and -br forms, but
    // stays "96.5" after -q.
    for (int ae = 0; ae < 7; ++ae) {
        JobList jobs;
        audio_command(s, ae, jobs);
        EXPECT_EQ(jobs, JobList{head + std::string(expected[ae])}) << ae;
    }
    JobList jobs;
    audio_command(s, -1, jobs);
    audio_command(s, 7, jobs);
    // Encoder numbers outside 0–6 add no line.
    EXPECT_TRUE(jobs.empty());
    s.aub = "64";
    audio_command(s, 0, jobs);
    audio_command(s, 1, jobs);
    EXPECT_EQ(
        jobs,
        (JobList{"@bepipe.exe --script \"import(^C:\\enc\\avs\\clip.avs^)\" | enc_aacplus.exe - "
                 "\"D:\\v\\clip.audio.aac\" --cbr 64000",
                 "@bepipe.exe --script \"import(^C:\\enc\\avs\\clip.avs^)\" | neroaacenc.exe -if - "
                 "-of \"D:\\v\\clip.audio.mp4\" -ignorelength -cbr 64000"}));
    s.outfile = "D:\\v.1\\clip", s.aub = "";
    jobs.clear();
    audio_command(s, 0, jobs);
    // Outfile has no extension in its file part, so "audio.aac" is appended straight onto "clip".
    // The dot in the folder "v.1" is not taken as an extension, and an empty aub gives "--cbr 0".
    EXPECT_EQ(jobs[0], std::string(head) + "enc_aacplus.exe - \"D:\\v.1\\clipaudio.aac\" --cbr 0");
}

TEST(MuxCommand, EveryMuxer) {
    const std::string audio = "\"D:\\v\\clip.audio.mp4\"";
    const JobList expected[] = {
        {"@mp4box.exe -add \"D:\\v\\clip.audio.mp4\" \"D:\\v\\clip.mp4\"",
         "@if not errorlevel 1 del \"D:\\v\\clip.audio.mp4\""},
        {"@mp4creator.exe -create=\"D:\\v\\clip.audio.mp4\" \"D:\\v\\clip.mp4\"",
         "@if not errorlevel 1 del \"D:\\v\\clip.audio.mp4\""},
        {"@mkvmerge -o \"D:\\v\\clip.mkv\" \"D:\\v\\clip.mp4\" \"D:\\v\\clip.audio.mp4\"",
         "@if exist \"D:\\v\\clip.mkv\" del \"D:\\v\\clip.audio.mp4\"",
         "@if exist \"D:\\v\\clip.mkv\" del \"D:\\v\\clip.mp4\""},
        {},
        {},
    };
    Settings s;
    s.outfile = "D:\\v\\clip.mp4";
    // Muxers 0 and 1 delete the audio when the mux succeeds, and mkvmerge deletes both inputs once
    // the .mkv exists. Muxers 3 and 4 add no line.
    for (int muxer = 0; muxer < 5; ++muxer) {
        s.muxer = muxer;
        JobList jobs;
        mux_command(s, audio, jobs);
        EXPECT_EQ(jobs, expected[muxer]) << muxer;
    }
    s.muxer = 2;
    for (auto [out, mkv] : {std::pair{"D:\\v\\clip.264", "\"D:\\v\\clip.mkv\""},
                            std::pair{"D:\\v\\clip", "\"D:\\v\\clipmkv\""}}) {
        s.outfile = out;
        JobList jobs;
        mux_command(s, audio, jobs);
        // mkvmerge's output swaps ".264" for ".mkv"; a name with no extension just gets "mkv"
        // appended.
        EXPECT_EQ(jobs[0], "@mkvmerge -o " + std::string(mkv) + " \"" + out + "\" " + audio);
    }
}

TEST(MuxCommand, MatroskaOutputIsReplacedNotDeleted) {
    Settings s;
    s.muxer = 2;
    // The extension is matched regardless of case. Writing to the input's own name would clash, so
    // the mux goes to ".muxed.mkv" and "move /y" then puts it in place of the original.
    s.outfile = "D:\\v\\clip.MKV";
    JobList jobs;
    mux_command(s, "\"D:\\v\\clip.audio.mp4\"", jobs);
    EXPECT_EQ(
        jobs,
        (JobList{
            "@mkvmerge -o \"D:\\v\\clip.muxed.mkv\" \"D:\\v\\clip.MKV\" \"D:\\v\\clip.audio.mp4\"",
            "@if exist \"D:\\v\\clip.muxed.mkv\" del \"D:\\v\\clip.audio.mp4\"",
            "@if exist \"D:\\v\\clip.muxed.mkv\" move /y \"D:\\v\\clip.muxed.mkv\" "
            "\"D:\\v\\clip.MKV\""}));
}

TEST(ScriptNames, PercentSignsAreDoubledInEveryNameOfTheBlock) {
    Settings s = test::example_settings();
    s.mode = 13, s.aud = 1, s.muxer = 0;
    s.infile = "C:\\in\\50%.avs", s.outfile = "C:\\out\\%x%.mp4";
    s.statsname = "C:\\enc\\stats\\50%.avs.stat", s.logname = "C:\\enc\\log\\50%.avs.txt";
    for (const std::string& line : block(s)) {
        // Every "%" stands in a pair.
        for (size_t at = line.find('%'); at != std::string::npos; at = line.find('%', at + 2))
            ASSERT_EQ(line[at + 1], '%') << line;
    }
}

TEST(Job, LinesAreMadeFromTheSettingsAndOneMeasuredBitrateAndChangeNothing) {
    Settings s = test::example_settings();
    s.sizemode = 1, s.value = "200", s.aud = 1, s.aub = "64", s.auto1pcrf = "18";
    // A fixed rate lets every mode and muxer be built without probing.
    const commands::TargetRate rate{232, std::nullopt};
    for (int mode = 0; mode < settings::mode_count; ++mode)
        for (int muxer : {settings::mux_mkvmerge, settings::mux_audio_only}) {
            SCOPED_TRACE(std::to_string(mode) + " " + std::to_string(muxer));
            s.mode = mode, s.muxer = muxer;
            const Settings before = s;
            JobList lines = job_block(s, rate);
            // A second call must give the same lines, and every schema field must read the same
            // afterwards. So job_block neither changes the settings nor depends on earlier calls.
            EXPECT_EQ(job_block(s, rate), lines);
            for (const settings::FieldSpec& f : settings::schema())
                EXPECT_EQ(settings::field_text(s, f), settings::field_text(before, f)) << f.key;
        }
    // "Add" measures the input once, for both bitrate passes of mode 6.
    test::FakeProbe probe;
    probe.media[s.infile] = {129470, 23};
    s.mode = 6, s.muxer = 0;
    platform::Os& os = platform::native_os();
    commands::InputProbe measured(probe, os);
    commands::MadeJob job = commands::make_job(s, measured, os);
    ASSERT_FALSE(job.refusal);
    // InputProbe measures once per "Add". Mode 6's two x264 passes both get the same -B 232 found
    // from 200 MB, 64 kbps and 129470 frames at 23.
    EXPECT_EQ(probe.calls, 1);
    EXPECT_EQ(count_prefix(job.lines, "@x264.exe"), 2u);
    for (const std::string& line : job.lines) {
        if (line.rfind("@x264.exe", 0) == 0) {
            EXPECT_NE(line.find(" -B 232 "), std::string::npos) << line;
        }
    }
}
