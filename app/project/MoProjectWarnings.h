#pragma once
// Warnings about images and files brought into a project.

class MoCellMapTexture;
class MoProject;

// False, after a warning line, when the image is not loaded or a side is no
// power of two from 1 to 65536.
bool warnNonPowerOfTwoImage(const MoCellMapTexture* texture);
// One message box listing the documents of a kind whose file names without
// extension are equal ignoring case, grouped by name; nothing when none.
void MoWarnOverlappedAnimeFilename(const MoProject& project);
void MoWarnOverlappedEffectFilename(const MoProject& project);
void MoWarnOverlappedSequenceFilename(const MoProject& project);
