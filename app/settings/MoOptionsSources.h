#pragma once
// The preferences and project defaults the floors below the settings store
// read, both taken from gOptions whichever object it points at (the defaults
// while there is none). The start-up routine installs them for the process,
// and the tests on this floor and above through their settings environment.

class MoPreferenceSource;
class MoProjectDefaultsSource;

MoPreferenceSource& MoOptionsPreferenceSource();
MoProjectDefaultsSource& MoOptionsProjectDefaults();
