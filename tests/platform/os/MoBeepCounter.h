#pragma once
// Display services that count the beeps, for the tests of every floor that
// check a refusal is heard.

#include "platform/os/MoDisplayServices.h"

class MoBeepCounter : public MoDisplayServices {
public:
    void beep() override { ++beeps; }
    int beeps = 0;
};

// A beep counter that is the display services while it exists.
class MoInstalledBeepCounter : public MoBeepCounter {
public:
    MoInstalledBeepCounter() : previous_(setMoDisplayServices(this)) {}
    ~MoInstalledBeepCounter() override { setMoDisplayServices(previous_); }
    MoInstalledBeepCounter(const MoInstalledBeepCounter&) = delete;
    MoInstalledBeepCounter& operator=(const MoInstalledBeepCounter&) = delete;

private:
    MoDisplayServices* previous_;
};
