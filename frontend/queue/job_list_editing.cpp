/*
 * Edits the job list in place: delete_block removes a selected line with the block around it, and
 * toggle_disabled switches a line's "@rem " prefix.
 */
#include "frontend/queue/job_list_editing.h"

#include "frontend/commands/job.h"
#include "frontend/commands/text_parts.h"

namespace queue {

size_t delete_block(commands::JobList& jobs, int& selected) {
    // `selected` must hold a valid index; the block's `end` is one past its last line.
    size_t at = static_cast<size_t>(selected);
    selected = no_selection;
    std::optional<commands::Job> block = commands::block_around(jobs, at);
    if (!block) {
        jobs.erase(jobs.begin() + static_cast<long>(at));
        return at;
    }
    jobs.erase(jobs.begin() + static_cast<long>(block->first),
               jobs.begin() + static_cast<long>(block->end));
    return block->first;
}

void toggle_disabled(std::string& line) {
    if (commands::begins_with(line, "@rem "))
        line.erase(0, 5);
    else
        line.insert(0, "@rem ");
}

} // namespace queue
