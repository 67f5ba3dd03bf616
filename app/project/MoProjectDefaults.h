#pragma once
// The defaults the stored options give new projects and the animations of
// sequences, through a source the settings store installs. Without a
// source, or while no options are stored, each is null and the records keep
// their own defaults.

class MoAnimationSettings;
class MoLayoutViewSettings;
class MoProjectSettings;
class MoTexPackSettings;

class MoProjectDefaultsSource {
public:
    virtual ~MoProjectDefaultsSource() = default;
    virtual const MoProjectSettings* projectSettings() const = 0;
    virtual const MoAnimationSettings* animationSettings() const = 0;
    virtual const MoTexPackSettings* texPackSettings() const = 0;
    // The layout canvas's colours and grid, which a sequence's animation takes.
    virtual const MoLayoutViewSettings* layoutViewSettings() const = 0;
};

// Installs the source (not owned; null removes it); returns the previous one.
MoProjectDefaultsSource* MoSetProjectDefaultsSource(MoProjectDefaultsSource* source);
MoProjectDefaultsSource* MoGetProjectDefaultsSource();
