/*
 * Holds the one installed source, not owned, and puts a neutral object in its place while there is
 * none, so callers of MoEditorState need no null check.
 */
#include "app/serialization/MoEditorState.h"

#include "app/serialization/MoCurrentProject.h"

#include <utility>

namespace {

MoEditorStateSource* gSource = nullptr;

} // namespace

MoEditorStateSource* MoSetEditorStateSource(MoEditorStateSource* source) { return std::exchange(gSource, source); }

MoEditorStateSource* MoGetEditorStateSource() { return gSource; }

const MoEditorStateSource& MoEditorState() {
    static const MoEditorStateSource neutral;
    return gSource ? *gSource : neutral;
}

MoDocumentOwner* MoCurrentProject() { return MoEditorState().currentProject(); }
