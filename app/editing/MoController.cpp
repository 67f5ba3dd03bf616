#include "app/editing/MoController.h"

#include "app/model/MoProject.h"

MoController gController;

MoController::~MoController() { delete project; }

MoAnime* MoController::getAnimation_() const { return project ? project->currentAnime_ : nullptr; }

MoAttributeKind MoController::getAttribute_() const {
    return project ? project->currentAttribute_ : MoAttributeKind::invalid;
}

bool MoController::isSetupMode() const { return project && project->setupMode_; }
