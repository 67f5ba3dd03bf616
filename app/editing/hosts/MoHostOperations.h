#pragma once
// Each host interface is one list of its operations, a row each:
//   OP(return type, name, (parameters) qualifiers, neutral default)
// The neutral default is a body, or "= 0;" for an operation every window
// must give. The list declares the interface's virtual functions
// (MO_HOST_DECLARE_OPERATION inside the class) and, after the class,
// MO_HOST_OPERATIONS gives the running program their names and which of them
// a registered window overrides: a window that does not override one gets
// the neutral default, and a command that needs it would do nothing.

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

#define MO_HOST_DECLARE_OPERATION(result, op, params, ...) virtual result op params __VA_ARGS__
#define MO_HOST_OPERATION_NAME(result, op, ...) #op,
// The class that declares the member op of Class with the signature the
// interface gives op.
#define MO_HOST_DECLARED_IN(Class, op) \
    decltype(MoDeclaringClass<typename MoMemberSignature<decltype(&Host::op)>::type>(&Class::op))
// &Impl::op names the interface's member when Impl does not override op
// (for an operation of an extended interface's base, the base's member).
#define MO_HOST_OPERATION_OVERRIDDEN(result, op, ...) \
    !std::is_same_v<MO_HOST_DECLARED_IN(Impl, op), MO_HOST_DECLARED_IN(Host, op)>,

#define MO_HOST_OPERATIONS(HostClass, LIST) MO_EXTENDED_HOST_OPERATIONS(HostClass, MO_HOST_NO_OPERATIONS, LIST)
// An interface that extends another: the base's operations come first.
#define MO_EXTENDED_HOST_OPERATIONS(HostClass, BASE_LIST, LIST)                                       \
    template <>                                                                                   \
    struct MoHostOperations<HostClass> {                                                          \
        using Host = HostClass;                                                                   \
        static std::vector<const char*> names() {                                                 \
            return {BASE_LIST(MO_HOST_OPERATION_NAME) LIST(MO_HOST_OPERATION_NAME)};              \
        }                                                                                         \
        /* In the order of names(): whether Impl overrides each. */                               \
        template <typename Impl>                                                                  \
        static std::vector<bool> overriddenBy() {                                                 \
            return {BASE_LIST(MO_HOST_OPERATION_OVERRIDDEN) LIST(MO_HOST_OPERATION_OVERRIDDEN)};  \
        }                                                                                         \
    }
#define MO_HOST_NO_OPERATIONS(OP)
