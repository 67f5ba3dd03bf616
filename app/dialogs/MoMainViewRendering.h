#pragma once
// The render dialogs keep the main view drawing every frame while their job
// runs, since the job's frames are made by the view's passes.

// Any thread, without the GL lock (the render thread reads the switch at
// its next cycle); nothing without a view manager.
void MoSetMainViewAlwaysRendering(bool on);
