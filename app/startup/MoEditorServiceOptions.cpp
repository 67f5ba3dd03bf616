#include "app/editing/MoControllerHosts.h"
#include "app/editing/MoControllerViewSink.h"
#include "app/compat/MoProjectOpen.h"
#include "app/startup/MoServices.h"

// Its own file: only executables that edit link the controller through it.
MoServiceOptions MoEditorServiceOptions() {
    MoServiceOptions options;
    options.timelineRowSource = MoHostsTimelineRowSource();
    options.viewSink = MoControllerViewSink::shared();
    options.projectOpener = &MoReplaceProject;
    return options;
}
