#pragma once
// The operation names of each host interface, so that the running program
// can tell which operations a registered window implements: a window that
// does not override an operation gets the interface's neutral default, and
// a command that needs it would do nothing. Each host header lists its
// virtual operations once (MO_HOST_OPERATIONS after the class); a test
// keeps the list equal to the declarations.

#include <type_traits>
#include <vector>

// Specialised by MO_HOST_OPERATIONS for every host interface.
template <typename Host>
struct MoHostOperations;

// The class that declares the member of the signature F, picked out of an
// overload set by F.
template <typename F, typename C>
C* MoDeclaringClass(F C::*) {
    return nullptr;
}
// The signature of a member function pointer type.
template <typename Member>
struct MoMemberSignature;
template <typename F, typename C>
struct MoMemberSignature<F C::*> {
    using type = F;
};

#define MO_HOST_OPERATION_NAME(op) #op,
// &Impl::op names the interface's member when Impl does not override op.
#define MO_HOST_OPERATION_OVERRIDDEN(op)                                                                  \
    !std::is_same_v<decltype(MoDeclaringClass<typename MoMemberSignature<decltype(&Host::op)>::type>(&Impl::op)), \
                    Host*>,

#define MO_HOST_OPERATIONS(HostClass, LIST)                                                     \
    template <>                                                                                   \
    struct MoHostOperations<HostClass> {                                                          \
        using Host = HostClass;                                                                   \
        static std::vector<const char*> names() { return {LIST(MO_HOST_OPERATION_NAME)}; }        \
        /* In the order of names(): whether Impl overrides each. */                               \
        template <typename Impl>                                                                  \
        static std::vector<bool> overriddenBy() {                                                 \
            return {LIST(MO_HOST_OPERATION_OVERRIDDEN)};                                          \
        }                                                                                         \
    }
