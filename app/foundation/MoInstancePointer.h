#pragma once
// A class-wide pointer to the one object of its kind (a window's global,
// gShaderEditor), held as a member of that object: Point sets the global
// to the object where the object's making does, and the global is null
// again as the member goes with the object, unless another object of the
// kind has taken it since.

template <typename T>
class MoInstancePointer {
public:
    MoInstancePointer() = default;
    MoInstancePointer(const MoInstancePointer&) = delete;
    MoInstancePointer& operator=(const MoInstancePointer&) = delete;
    ~MoInstancePointer() {
        if (global_ && *global_ == instance_) *global_ = nullptr;
    }

    void Point(T*& global, T* instance) {
        global_ = &global;
        instance_ = instance;
        global = instance;
    }

private:
    T** global_ = nullptr;
    T* instance_ = nullptr;
};
