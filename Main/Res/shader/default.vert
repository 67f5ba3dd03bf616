#version 120
// The part as the fixed pipeline would draw it. The inputs every part
// shader receives: per-vertex "varg", the "args" block and the key's four
// "params".
attribute vec4 varg;
uniform float args[16];
uniform float params[4];

void main() {
    gl_Position = ftransform();
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_FrontColor = gl_Color;
}
