#pragma once
// The GL drawing of the debug marks over emitters, which the start-up
// routine installs with MoSetEffectDebugDraw, and so do the tests that draw
// effects.

class MoEffectDebugDraw;

MoEffectDebugDraw& MoGLEffectDebugDraw();
