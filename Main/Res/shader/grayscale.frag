#version 120
// Blends the part's colour towards its luminance by the first parameter.
uniform sampler2D tex;
uniform float params[4];

void main() {
    vec4 color = texture2D(tex, gl_TexCoord[0].st) * gl_Color;
    float luminance = dot(color.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(mix(color.rgb, vec3(luminance), clamp(params[0], 0.0, 1.0)), color.a);
}
