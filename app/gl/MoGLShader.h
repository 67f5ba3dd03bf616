#pragma once
// Shader objects made from one GLSL source file each, and the program that
// attaches, links and uses them (ARB shader objects). Every failure is
// logged once per object and kind, marks the object failed and never throws.

#include "platform/rtl/UnicodeString.h"

#include <cstdint>
#include <string>

class MoGLShader {
public:
    MoGLShader(const UnicodeString& path, unsigned int type);
    virtual ~MoGLShader();
    MoGLShader(const MoGLShader&) = delete;
    MoGLShader& operator=(const MoGLShader&) = delete;

    virtual std::int32_t Compile();

    unsigned int getHandle() const { return handle; }
    bool isFailed() const { return failed; }

protected:
    void fail(std::uint32_t bit, const UnicodeString& line);

    unsigned int handle = 0;
    UnicodeString path;
    std::string source;
    bool failed = false;
    std::uint32_t reported = 0;
};

class MoGLVertexShader : public MoGLShader {
public:
    explicit MoGLVertexShader(const UnicodeString& path);
};

class MoGLFragmentShader : public MoGLShader {
public:
    explicit MoGLFragmentShader(const UnicodeString& path);
};

class MoGLShaderProgram {
public:
    MoGLShaderProgram();
    // Deletes the program object, then the shader attached last (the
    // program owns that one; earlier ones stay with the caller).
    virtual ~MoGLShaderProgram();
    MoGLShaderProgram(const MoGLShaderProgram&) = delete;
    MoGLShaderProgram& operator=(const MoGLShaderProgram&) = delete;

    virtual void Attach(MoGLShader* shader);
    virtual std::int32_t Link();
    virtual void Use();

    unsigned int getHandle() const { return handle; }
    bool isFailed() const { return failed; }
    // A user of the program found a location missing: 0x40 an attribute,
    // 0x20 a uniform.
    void markFailed(std::uint32_t bit) {
        failed = true;
        reported |= bit;
    }
    std::uint32_t getStatusFlags() const { return reported; }

private:
    void fail(std::uint32_t bit, const UnicodeString& line);

    unsigned int handle = 0;
    bool failed = false;
    std::uint32_t reported = 0;
    MoGLShader* lastAttached = nullptr;
};
