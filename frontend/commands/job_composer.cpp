/*
 * Turns picked inputs into job lines for the queue. pick checks an input and derives its file
 * names into the settings. add builds the job with make_job and refuses an output that another
 * queued job already writes. add_each runs both steps for each input of a batch. Names in use come
 * from a NamesInUse built over the queued list, and add_each also feeds each new job's lines into
 * it. The settings are the shared state: pick puts infile back when deriving fails, and add_each
 * leaves the job names emptied.
 */
#include "frontend/commands/job_composer.h"

#include "frontend/commands/text_parts.h"

namespace commands {

namespace {

// The input a picked name cannot be: the reason after its name, as a
// Refusal of that input.
std::optional<Refusal> input_refusal(const std::string& input, std::string reason) {
    Refusal r;
    r.field = "infile";
    r.input = input;
    r.reason = std::move(reason);
    r.of_input = true;
    return r;
}

} // namespace

void clear_job_files(settings::Settings& s) {
    s.infile.clear();
    s.outfile.clear();
    s.statsname.clear();
    s.logname.clear();
}

std::optional<std::string> JobComposer::pick(settings::Settings& s, const std::string& input,
                                             const std::string& output_folder,
                                             const JobList& queued) {
    if (std::optional<std::string> problem = name_problem(input, os_)) return problem;
    if (std::optional<std::string> problem = unreadable_input(s, input, x264_ ? &*x264_ : nullptr))
        return problem;
    // derive_job_files reads the input from s.infile, so it is set first; the old value is kept so
    // that a failure leaves the settings as they were.
    const std::string before = s.infile;
    s.infile = input;
    // An empty output_folder means the input's own folder, separator included: "D:\v\clip.avi"
    // gives "D:\v\".
    std::optional<std::string> failure =
        derive_job_files(s, output_folder.empty() ? folder_part(input) : output_folder, folders_,
                         os_, NamesInUse(queued, os_), extension_);
    if (failure) s.infile = before;
    return failure;
}

MadeJob JobComposer::add(const settings::Settings& s, const JobList& queued) {
    // A refusal from make_job's field checks is returned as is, before any output comparison.
    MadeJob job = make_job(s, probe_, os_, x264_ ? &*x264_ : nullptr);
    if (job.refusal) return job;
    // One output is one job's: another queued job that writes it is named.
    const std::vector<Job> made = read_jobs(job.lines);
    // Only the first block read from the new lines gives the final file; with no block, or an
    // empty final file, nothing is compared.
    const std::string final_file = made.empty() ? "" : made.front().final_file;
    if (std::optional<std::string> other =
            final_file.empty() ? std::nullopt : NamesInUse(queued, os_).writer(final_file)) {
        Refusal r;
        r.field = "outfile";
        r.other_job = *other;
        // The refusal carries the other job's label, such as "job 2 (D:\v\clip.y4m)", in an
        // otherwise empty job.
        return {{}, r};
    }
    return job;
}

JobComposer::Batch JobComposer::add_each(settings::Settings& s,
                                         const std::vector<std::string>& inputs,
                                         const std::optional<std::string>& output_folder,
                                         const JobList& queued) {
    Batch out;
    // Built once from the queue and grown with each job made, so a later input of the batch cannot
    // take names an earlier one took.
    NamesInUse used(queued, os_);
    JobList made; // the new jobs' lines, for the names each takes
    for (const std::string& input : inputs) {
        // Each input overwrites infile, which derive_job_files and make_job read from the
        // settings.
        s.infile = input;
        const std::string folder = output_folder ? *output_folder : folder_part(input);
        std::optional<Refusal> refused;
        if (std::optional<std::string> problem = name_problem(input, os_))
            refused = input_refusal(input, *problem);
        else if (std::optional<std::string> problem =
                     unreadable_input(s, input, x264_ ? &*x264_ : nullptr))
            refused = input_refusal(input, *problem);
        else if (std::optional<std::string> failure =
                     derive_job_files(s, folder, folders_, os_, used, extension_)) {
            refused = input_refusal(input, *failure);
            refused->field.clear(); // a wrapper that could not be written
        } else {
            MadeJob job = make_job(s, probe_, os_, x264_ ? &*x264_ : nullptr);
            if (job.refusal) {
                refused = job.refusal;
            } else {
                // block marks where this job's lines begin, so used.add reads only the new block;
                // its label numbers continue after the queued blocks.
                const size_t block = made.size();
                made.insert(made.end(), job.lines.begin(), job.lines.end());
                used.add(made, block);
                out.jobs.push_back(std::move(job));
            }
        }
        // Each input ends with either one job or one refusal, never both.
        if (refused) out.refused.push_back(*refused);
    }
    // The last input's derived names are emptied whether it succeeded or not.
    clear_job_files(s);
    return out;
}

} // namespace commands
