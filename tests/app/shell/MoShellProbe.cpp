// A child for the start-up tests: runs the foremost start-up and the
// backmost end of the program in a process of its own (each start-up
// reads HOME once) and reports what happened on standard output:
//   mask <masked kinds> before, after the start-up and after the end
//   result <value of MoInitForemost>
//   box <type> <text id> <text>      one line per message box
// Boxes are answered with the result number in MO_PROBE_ANSWER (Cancel).
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "app/shell/MoStartup.h"
#include "platform/os/MoFloatingPoint.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string oneLine(const UnicodeString& text) {
    std::string out;
    for (char c : text.ToUtf8()) out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}

}  // namespace

int main() {
    const char* answer = std::getenv("MO_PROBE_ANSWER");
    MoRecordingMessagePresenter presenter(answer ? std::atoi(answer) : MoQueryResult::Cancel);
    // Division by zero unmasked, as a host program might leave it.
    MoSetFloatExceptionMask(kMoAllFloatExceptions & ~moFloatZeroDivide);
    std::printf("mask %d\n", MoGetFloatExceptionMask());
    const int result = MoInitForemost();
    std::printf("mask %d\n", MoGetFloatExceptionMask());
    std::printf("result %d\n", result);
    for (const MoMessageRequest& box : presenter.requests())
        std::printf("box %d %s %s\n", static_cast<int>(box.type), oneLine(box.textId).c_str(),
                    oneLine(box.text).c_str());
    MoTerminateBackmost();
    std::printf("mask %d\n", MoGetFloatExceptionMask());
    return 0;
}
