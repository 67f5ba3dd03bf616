#version 120
uniform sampler2D tex;
varying vec4 blend;

// mix: texture x (1 - w) + colour x w; mul: texture x (1 - w + colour x w);
// add and sub: texture +/- colour x w. Alpha: texture alpha x colour alpha.
void main() {
    vec4 texel = texture2D(tex, gl_TexCoord[0].st);
    vec3 colour = mix(gl_Color.rgb, texel.rgb * gl_Color.rgb, blend.z);
    gl_FragColor = vec4(clamp(texel.rgb * blend.x + colour * blend.y, 0.0, 1.0), texel.a * gl_Color.a);
}
