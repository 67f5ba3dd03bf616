#pragma once
// Opening a whole project for the developer tool.

#include "app/foundation/MoMessage.h"

#include <memory>
#include <string>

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

// The project with every document it names, current in the controller, or
// null (the reason on standard error).
std::unique_ptr<MoProject> MoToolOpenProject(const std::string& path);
// The document's file as this program writes it; empty on failure.
std::string MoToolSerialize(MoDocumentBase& document);
