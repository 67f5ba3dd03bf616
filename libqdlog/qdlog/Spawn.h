#pragma once
// Starting the sender as a program of its own.

#include <string>
#include <vector>

namespace qdlog {

// Starts the program at path with the arguments (the first is its name as
// it sees it), without a shell and without searching PATH. The program runs
// detached: it is a grandchild that the system adopts, so the caller keeps
// no child and no zombie; it gets a session of its own, an empty signal mask
// and default signal actions, /dev/null for its standard streams and no
// other open file of the caller. Waits only for the short-lived middle
// process. An empty text when the program was started, else the reason.
std::string SpawnDetached(const std::string& path, const std::vector<std::string>& arguments);

}  // namespace qdlog
