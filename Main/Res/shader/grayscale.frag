#version 120
// Blends the part's colour towards its luminance by the first parameter.
uniform sampler2D tex;
uniform float params[4];
varying vec4 blend;

void main() {
    vec4 texel = texture2D(tex, gl_TexCoord[0].st);
    vec3 colour = mix(gl_Color.rgb, texel.rgb * gl_Color.rgb, blend.z);
    vec4 color = vec4(clamp(texel.rgb * blend.x + colour * blend.y, 0.0, 1.0), texel.a * gl_Color.a);
    float luminance = dot(color.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(mix(color.rgb, vec3(luminance), clamp(params[0], 0.0, 1.0)), color.a);
}
