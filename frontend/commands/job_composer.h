// Jobs made from the settings as the window makes them, for the window and
// quorbel-cli alike: a picked input with its names derived, "Add", and a
// batch of inputs ("Files input", a drop, quorbel-cli's inputs), each a pick
// and an "Add". Every refusal is a Refusal, which the window and the command
// line each say in their style (job_check.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "frontend/commands/input_probe.h"
#include "frontend/commands/job.h"
#include "frontend/commands/job_check.h"
#include "frontend/commands/job_files.h"
#include "frontend/settings/settings.h"
#include "platform/media_probe.h"
#include "platform/os.h"

namespace commands {

class JobComposer {
  public:
    JobComposer(platform::Os& os, platform::MediaProbe& media, JobFolders folders)
        : os_(os), probe_(media, os), folders_(std::move(folders)) {}

    // The x264 the jobs will run, as far as the checks need it (nothing: none
    // was found), and the extension derived outputs get ("mkv" for a build
    // that writes no MP4).
    void use_x264(std::optional<X264InUse> x264, std::string output_extension) {
        x264_ = std::move(x264);
        extension_ = std::move(output_extension);
    }

    // A picked input: checked (a name that cannot reach the programs, a
    // file the x264 in use cannot read), then its names derived into
    // `output_folder` (its own folder when empty), beside the jobs of
    // `queued`. The settings change only when it is taken; why not, or
    // nothing: the reason that follows the name ("is not a file ...", or a
    // wrapper that cannot be written).
    std::optional<std::string> pick(settings::Settings& s, const std::string& input,
                                    const std::string& output_folder, const JobList& queued);

    // "Add": the job the fields describe, checked (make_job), and its output
    // checked against the jobs of `queued`: one output is one job's.
    MadeJob add(const settings::Settings& s, const JobList& queued);

    // A job for each input, made as a pick and an "Add" make it, into
    // `output_folder` or each input's own folder; the names each job takes
    // are in use for the next. The job names are emptied afterwards.
    struct Batch {
        std::vector<MadeJob> jobs;    // the jobs made, in order
        std::vector<Refusal> refused; // one for each input that made none
    };
    Batch add_each(settings::Settings& s, const std::vector<std::string>& inputs,
                   const std::optional<std::string>& output_folder, const JobList& queued);

    InputProbe& probe() { return probe_; }

  private:
    platform::Os& os_;
    InputProbe probe_;
    JobFolders folders_;
    std::optional<X264InUse> x264_;
    std::string extension_ = "mp4";
};

// After a job is queued: its input, output, stats and log names are emptied
// for the next one.
void clear_job_files(settings::Settings& s);

} // namespace commands
