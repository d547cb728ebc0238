// The one rule for "produced", as a table of what a run left: the file,
// the time it was written, the run's part of the log, the container, the
// size against its target.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "frontend/queue/produced.h"
#include "frontend/queue/script_report.h"
#include "test_support.h"

using queue::Verdict;

namespace {

// Encodes one element as its id, one size byte, then the data. The size byte is 0x80 joined with
// the data's length, so the 8 bytes of "matroska" give 0x88; only data shorter than 128 bytes fits
// in that one byte.
std::string element(const std::string& id, const std::string& data) {
    return id + std::string(1, static_cast<char>(0x80 | data.size())) + data;
}

// A Matroska file as x264 leaves it: with its duration when it closed the
// file, without when it was killed.
std::string matroska(bool closed) {
    // Only a closed file gets this element; it is the one difference between the two shapes
    // matroska() builds.
    const std::string duration =
        closed ? element(std::string("\x44\x89", 2), std::string("\x46\x1C\x40\x00", 4)) : "";
    // The duration is appended after the inner child of the element that wraps it. A killed file
    // therefore differs from a closed one only by those bytes and by that element's size byte.
    return element("\x1A\x45\xDF\xA3", element("\x42\x82", "matroska")) +
           std::string("\x18\x53\x80\x67\x01\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 12) +
           element(std::string("\x15\x49\xA9\x66", 4),
                   element(std::string("\x2A\xD7\xB1", 3), std::string("\x0F\x42\x40", 3)) +
                       duration) +
           element("\x1F\x43\xB6\x75", std::string("\xE7\x81\x00", 3));
}

} // namespace

TEST(Produced, OneRuleForWhatARunLeft) {
    test::TempFolder dir;
    platform::Os& os = platform::native_os();
    // framed is a run's opening marker with nothing after it. whole adds x264's info line, the
    // "encoded" line and the end marker, which together make the log of a run that finished.
    const std::string framed = "------\r\nStartTime: 1\r\n";
    const std::string whole =
        framed + "x264 [info]: profile High\r\nencoded 250 frames, 80 fps\r\n" + "EndTime: 2\r\n";
    struct Case {
        const char* name;
        std::string video; // the file's bytes; "-": none
        std::string log;   // what the run appended to the log
        int64_t written;   // seconds from the run's start; the run lasts 100
        int64_t target;
        bool later_pass;
        Verdict verdict;
        std::string said; // what the report takes from x264, or the reason
    } cases[] = {
        {"produced", "video", whole, 10, 0, false, Verdict::produced, ""},
        {"none", "-", framed + "x264 [error]: could not open input file\r\n", 10, 0, false,
         Verdict::no_file, "x264 [error]: could not open input file"},
        {"empty", "", "", 10, 0, false, Verdict::no_file, ""},
        {"before the run", "video", "", -3600, 0, false, Verdict::not_written, ""},
        {"in the future", "video", "", 7200, 0, false, Verdict::not_written, ""},
        {"x264 failed after writing", "video", framed + "x264 [error]: malloc failed\r\n", 10, 0,
         false, Verdict::failed, "x264 [error]: malloc failed"},
        {"killed midway", "video", framed + "x264 [info]: profile High\r\n[37.6%] 94/250 frames",
         10, 0, false, Verdict::unfinished, "[37.6%] 94/250 frames"},
        {"cut short", matroska(false), "", 10, 0, false, Verdict::unfinished,
         "the video is cut short: the program that wrote it did not finish it"},
        {"closed by its writer", matroska(true), whole, 10, 0, false, Verdict::produced, ""},
        {"two passes, size missed", std::string(2900, 'v'),
         framed + "x264 [warning]: 2pass curve failed to converge\r\nencoded 250 frames\r\n", 10,
         5000, true, Verdict::missed_size, "x264 [warning]: 2pass curve failed to converge"},
        {"two passes, size within 5%", std::string(4800, 'v'), "", 10, 5000, true,
         Verdict::produced, ""},
        {"one pass, its size told only", std::string(2900, 'v'), "", 10, 5000, false,
         Verdict::produced, ""},
    };
    // The run spans started to started+100, that is 50 seconds either side of now. A file stamped
    // now + (written - 50) lands at started + written, so written 10 falls inside the run, while
    // -3600 and 7200 fall before and after it.
    const int64_t started = os.now() - 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string video = dir.file(std::string(c.name) + ".mkv");
        const std::string log = dir.file(std::string(c.name) + ".txt");
        // Each log opens with an earlier run's error line, which judge must skip: the "empty" case
        // expects no text even though this line is there.
        os.write_file(log, "an earlier run: x264 [error]: what came before\r\n");
        if (c.video != "-") os.write_file(video, c.video);
        if (c.video != "-")
            std::filesystem::last_write_time(video, std::filesystem::file_time_type::clock::now() +
                                                        std::chrono::seconds(c.written - 50));
        queue::JobRun run;
        run.final_file = video;
        run.log_file = log;
        // log_from is read before this run's text is appended below, so it points at the first
        // byte the run wrote.
        run.log_from = os.file_info(log)->size;
        run.started = started;
        run.ended = started + 100;
        run.target_size = c.target;
        run.later_pass = c.later_pass;
        os.write_file(log, *os.read_file(log) + c.log);
        queue::Outcome o = queue::judge(run, os);
        EXPECT_EQ(o.verdict, c.verdict);
        // Builds the expected text: nothing when produced, otherwise reason and x264_said joined
        // by "|". For missed_size, 2,900 bytes against 5,000 gives (2900-5000)/5000 = -42.0%. The
        // 4,800-byte case is -4.0%, inside 5%, and the one-pass case with later_pass false is
        // judged produced at 2,900 bytes.
        EXPECT_EQ(
            o.produced()       ? ""
            : o.reason.empty() ? o.x264_said
                               : o.reason + "|" + o.x264_said,
            c.verdict == Verdict::unfinished && c.name == std::string("cut short") ? c.said + "|"
            : c.verdict == Verdict::missed_size
                ? "it missed its size: 2,900 bytes for a target of 5,000 bytes (-42.0%)|" + c.said
            : c.verdict == Verdict::unfinished
                ? "x264 did not finish: its log has no \"encoded\" line for its last pass|" + c.said
                : c.said);
    }
}

TEST(Produced, TheReportTellsSizesAndWhatMissedThem) {
    // Outcome's four values are the verdict, the file's size, the reason and what x264 said, as
    // the reason-free missed and none cases show.
    queue::Outcome made{Verdict::produced, 5101234, "", ""};
    queue::Outcome missed{Verdict::missed_size, 2900876, "",
                          "x264 [warning]: 2pass curve failed to converge"};
    queue::Outcome none{Verdict::no_file, 0, "", "x264 [error]: could not open input file"};
    // Each entry gives the file, its log and its target: 5,101,234 of 5,242,880 is -2.7% and
    // 2,900,876 is -44.7%. An empty log prints "(no log)", and a zero target keeps the file out of
    // the size lines.
    EXPECT_EQ(
        queue::script_report("The queue",
                             {{"D:\\v\\a.mkv", "C:\\enc\\log\\a.txt", 5242880, made},
                              {"D:\\v\\b.mkv", "C:\\enc\\log\\b.txt", 5242880, missed},
                              {"D:\\v\\c.mkv", "", 0, none}},
                             1),
        "The queue has ended: 1 of 3 jobs produced their file. The job that did is marked done: "
        "\"Start\" runs only the others.\n\n"
        "Sizes reached:\n"
        "D:\\v\\a.mkv: 5,101,234 bytes for a target of 5,242,880 bytes (-2.7%)\n\n"
        "Missed the target size by more than 5%:\n"
        "D:\\v\\b.mkv: 2,900,876 bytes for a target of 5,242,880 bytes (-44.7%) (log: "
        "C:\\enc\\log\\b.txt)\n"
        "  x264 [warning]: 2pass curve failed to converge\n\n"
        "No file came from:\n"
        "D:\\v\\c.mkv (no log)\n"
        "  x264 [error]: could not open input file");
    // A lone script is named as the queue itself. Among several, the number in the file name picks
    // the words: temp.bat is the first, and temp12.bat of 16 is "script 12".
    EXPECT_EQ(queue::script_words("temp.bat", 1), "The queue");
    EXPECT_EQ(queue::script_words("temp.bat", 2), "The queue's first script");
    EXPECT_EQ(queue::script_words("temp2.bat", 2), "The queue's second script");
    EXPECT_EQ(queue::script_words("temp12.bat", 16), "The queue's script 12");
}
