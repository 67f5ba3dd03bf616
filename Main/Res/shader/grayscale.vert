#version 120
// Passes the part through as the fixed pipeline would draw it, its colour
// blend in "varg" as the default shader takes it.
attribute vec4 varg;
uniform float args[16];
varying vec4 blend;

void main() {
    gl_Position = ftransform();
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_FrontColor = gl_Color;
    blend = varg;
}
