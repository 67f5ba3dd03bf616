#version 120
// The part as the fixed pipeline would draw it. The inputs every part
// shader receives: per-vertex "varg", the "args" block and the key's four
// "params". varg carries the colour blend: (texture weight, colour weight,
// 1 when the colour multiplies the texture, 0).
attribute vec4 varg;
uniform float args[16];
uniform float params[4];
varying vec4 blend;

void main() {
    gl_Position = ftransform();
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_FrontColor = gl_Color;
    blend = varg;
}
