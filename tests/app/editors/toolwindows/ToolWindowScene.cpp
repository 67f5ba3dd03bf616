#include "tests/app/editors/toolwindows/ToolWindowScene.h"

#include "app/project/MoProject.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Control.h"
#include "platform/ui/Forms.h"

#include <filesystem>

void ToolWindowScene::SetUp() {
    HeroShellScene::SetUp();
    if (HasFatalFailure()) return;
    walk->settings.endFrame = 19;
}

std::unique_ptr<TBitmap> ToolWindowScene::grab(TCommonCustomForm* form, const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(MO_ARTIFACT_DIR) / "forms";
    std::filesystem::create_directories(dir);
    std::unique_ptr<TBitmap> picture(form->MakeScreenshot());
    EXPECT_NO_THROW(MoBitmapFiles::SaveToFile(*picture, UnicodeString((dir / (name + ".png")).string().c_str())));
    return picture;
}

TAlphaColor ToolWindowScene::shownAt(const TBitmap& picture, const TControl* control, std::optional<TPointF> local) {
    const TPointF at = control->LocalToAbsolute(local.value_or(TPointF(control->Width() / 2, control->Height() / 2)));
    return picture.Pixel(static_cast<int>(at.X), static_cast<int>(at.Y));
}
