// The tool's own process around a run: standard descriptors that no file of
// the run can take over, and an end by the signal that ended the solver, as a
// calling shell expects to see it.
#pragma once

namespace mrd {

// Opens /dev/null, read-only, on each of descriptors 0, 1 and 2 that is
// closed, so that no file that the run opens later gets that number (the
// report would go into it), while writing to it still fails as on a closed
// descriptor. To be called before anything else opens a file.
void fill_closed_standard_descriptors();

// Ends the process by `signal` with its default action, as if the signal had
// reached it, so that a calling shell sees a program ended by that signal.
// Returns only when `signal` is ignored in this process (a shell does that
// for a command that it runs in the background) or could not end it.
void end_by_signal(int signal);

}  // namespace mrd
