#pragma once
// The project the editor works on, for the few places that act on it
// without being handed one: the defaults of new animations and cell maps,
// the interpolation of new keys, names looked up for pasted data and
// documents read outside a project. The editor controller installs its
// source when it is created; without a source there is no current project.

class MoDocumentOwner;

class MoCurrentProjectSource {
public:
    virtual ~MoCurrentProjectSource() = default;
    virtual MoDocumentOwner* currentProject() const = 0;
};

// Installs the source (not owned; null removes it); returns the previous one.
MoCurrentProjectSource* MoSetCurrentProjectSource(MoCurrentProjectSource* source);
MoCurrentProjectSource* MoGetCurrentProjectSource();
// The current project, or null.
MoDocumentOwner* MoCurrentProject();
