// The views' passes held over a batch: off while the holder lives, and
// afterwards as it found them (a batch inside a batch stays held) or on,
// however its scope is left.
#include "app/undo/MoUndoGroupSection.h"

#include "tests/app/undo/MoUndoTestSupport.h"

#include <memory>
#include <stdexcept>

namespace {

TEST_F(MoUndoBufferTest, HeldViewsComeBackAsFoundOrOnHoweverTheBatchEnds) {
    using Afterwards = MoViewUpdatesHeld::Afterwards;
    const struct {
        const char* what;
        bool found;
        Afterwards afterwards;
        bool fails;
        bool after;
    } cases[] = {
        {"a batch gives the passes back", true, Afterwards::asFound, false, true},
        {"a batch inside a held one leaves them held", false, Afterwards::asFound, false, false},
        {"a batch that fails half way gives them back", true, Afterwards::asFound, true, true},
        {"a window's write leaves them on", false, Afterwards::on, false, true},
        {"a window's write that fails leaves them on", false, Afterwards::on, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MoUndoTestDocument doc;
        MoUndoBuffer::setViewUpdateEnabled(c.found);
        sink.viewPasses = 0;
        try {
            MoViewUpdatesHeld views(c.afterwards);
            doc.buffer().push(std::make_unique<MoLogCommand>(log, 1), true);
            EXPECT_FALSE(MoUndoBuffer::isViewUpdateEnabled());
            if (c.fails) throw std::runtime_error("a step fails");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(sink.viewPasses, 0) << "the step inside left the views alone";
        EXPECT_EQ(MoUndoBuffer::isViewUpdateEnabled(), c.after);
    }
    MoUndoBuffer::setViewUpdateEnabled(true);
}

} // namespace
