#pragma once
// The notice the model sends when an image or a cell map of a project was
// reloaded, so that the views showing that project's animation draw again.
// The player subscribes while it exists. User-interface thread only.

class MoDocumentOwner;

class MoTextureReloadObserver {
public:
    virtual ~MoTextureReloadObserver() = default;
    virtual void onTextureReloaded(const MoDocumentOwner* project) = 0;
};

// Not owned: an observer unsubscribes before it goes. Subscribing twice
// counts once.
void MoSubscribeTextureReloaded(MoTextureReloadObserver* observer);
void MoUnsubscribeTextureReloaded(MoTextureReloadObserver* observer);
// Tells every observer, in the order they subscribed; nothing without a
// project.
void MoNotifyTextureReloaded(const MoDocumentOwner* project);
