#pragma once
// The render dialogs keep the main view drawing every frame while their job
// runs, since the job's frames are made by the view's passes.

// Under the GL lock; nothing without a view manager.
void MoSetMainViewAlwaysRendering(bool on);
