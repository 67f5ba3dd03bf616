#pragma once
// Opening a whole project for the developer tool.

#include "app/foundation/MoMessage.h"

#include <memory>
#include <string>

class MoAnime;
class MoDocumentBase;
class MoProject;

// Shows message boxes on standard error; questions are answered Yes.
class MoToolConsolePresenter : public MoMessagePresenter {
public:
    MoToolConsolePresenter();
    ~MoToolConsolePresenter() override;
    int present(const MoMessageRequest& request, MoMsgDlgHandler* handler) override;

private:
    MoMessagePresenter* previous_;
};

// Takes the project out of the controller before deleting it: the
// controller never points at a project that is gone, whichever way a
// command ends.
struct MoToolProjectDeleter {
    void operator()(MoProject* project) const;
};
using MoToolProjectPtr = std::unique_ptr<MoProject, MoToolProjectDeleter>;

// The project with every document it names, current in the controller, or
// null (the reason on standard error). Reading it changes nothing on disk.
MoToolProjectPtr MoToolOpenProject(const std::string& path);
// The document's file as this program writes it, made in memory; empty on
// failure.
// The animation "PACK/ANIME", or "ANIME" when one pack alone has it; null
// (the reason on standard error, after "motool " and the command).
MoAnime* MoToolFindAnime(MoProject& project, const std::string& name, const char* command);
std::string MoToolSerialize(MoDocumentBase& document);
