#include "app/editing/MoController.h"

#include "app/model/MoAnime.h"
#include "app/model/MoModel.h"
#include "app/model/MoPart.h"
#include "app/model/MoProject.h"


MoController gController;

MoController::~MoController() { delete project; }

MoAnime* MoController::getAnimation_() const { return project ? project->currentAnime_ : nullptr; }

MoAttributeKind MoController::getAttribute_() const {
    return project ? project->currentAttribute_ : MoAttributeKind::invalid;
}

bool MoController::isSetupMode() const { return project && project->setupMode_; }

MoPart* MoController::getPart_() const { return project ? project->currentPart_ : nullptr; }

void MoController::SetCurrentTime(int frame) {
    if (MoAnime* anime = getAnimation_()) anime->currentFrame = frame;
}
