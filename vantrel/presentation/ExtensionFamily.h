#pragma once
/// @file
/// The one definition behind the extension families: operations on one vector-valued
/// property of an engine object that read the whole vector, replace or add to some of its
/// components, and write it back. A property is a type with
///   using Object = ...;  using Vector = glm::vec2 or glm::vec3;
///   static Vector Get(const Object&);  static void Set(Object&, const Vector&);
/// The macros below stamp out the named functions of a family from such a property, so that
/// call sites read SetXZ(t, 1, 2).

namespace Vantrel::ExtensionFamily {

/// Replaces the components at Axes (in that order) with the values; returns the object.
template <class Property, int... Axes, class... Values>
typename Property::Object& Replace(typename Property::Object& object, Values... values) {
    static_assert(sizeof...(Axes) == sizeof...(Values));
    typename Property::Vector v = Property::Get(object);
    ((v[Axes] = values), ...);
    Property::Set(object, v);
    return object;
}

/// Adds the values to the components at Axes; returns the object.
template <class Property, int... Axes, class... Values>
typename Property::Object& Add(typename Property::Object& object, Values... values) {
    static_assert(sizeof...(Axes) == sizeof...(Values));
    typename Property::Vector v = Property::Get(object);
    ((v[Axes] += values), ...);
    Property::Set(object, v);
    return object;
}

/// The component at Axis of the property's vector.
template <class Property, int Axis>
float Component(const typename Property::Object& object) {
    return Property::Get(object)[Axis];
}

}  // namespace Vantrel::ExtensionFamily

/// `Set<Name>X(o, x)` ... : one component replaced.
#define VANTREL_EXT_SETTER(Fn, Property, A)                                 \
    inline Property::Object& Fn(Property::Object& object, float a) {        \
        return ::Vantrel::ExtensionFamily::Replace<Property, A>(object, a); \
    }
/// `Set<Name>XZ(o, x, z)` ... : two components replaced, in the order of the name.
#define VANTREL_EXT_SETTER2(Fn, Property, A, B)                                   \
    inline Property::Object& Fn(Property::Object& object, float a, float b) {     \
        return ::Vantrel::ExtensionFamily::Replace<Property, A, B>(object, a, b); \
    }
/// `Set<Name>(o, x, y, z)`: all three components replaced.
#define VANTREL_EXT_SETTER3(Fn, Property)                                               \
    inline Property::Object& Fn(Property::Object& object, float x, float y, float z) {  \
        return ::Vantrel::ExtensionFamily::Replace<Property, 0, 1, 2>(object, x, y, z); \
    }
/// `<Name>X(o)` ... : one component read.
#define VANTREL_EXT_GETTER(Fn, Property, A)                                \
    inline float Fn(const Property::Object& object) {                      \
        return ::Vantrel::ExtensionFamily::Component<Property, A>(object); \
    }
/// `Add<Name>X(o, x)` ... : added to one component.
#define VANTREL_EXT_ADDER(Fn, Property, A)                              \
    inline Property::Object& Fn(Property::Object& object, float a) {    \
        return ::Vantrel::ExtensionFamily::Add<Property, A>(object, a); \
    }
/// `Add<Name>(o, x, y)`: added to both components of a 2D property.
#define VANTREL_EXT_ADDER2(Fn, Property)                                      \
    inline Property::Object& Fn(Property::Object& object, float x, float y) { \
        return ::Vantrel::ExtensionFamily::Add<Property, 0, 1>(object, x, y); \
    }

/// The per-component family of a 2D property: `Set<Name>X/Y`, `<Name>X/Y`.
#define VANTREL_EXT_SET_GET_2D(Name, Property)    \
    VANTREL_EXT_SETTER(Set##Name##X, Property, 0) \
    VANTREL_EXT_SETTER(Set##Name##Y, Property, 1) \
    VANTREL_EXT_GETTER(Name##X, Property, 0)      \
    VANTREL_EXT_GETTER(Name##Y, Property, 1)
/// The same and `Add<Name>X/Y`.
#define VANTREL_EXT_AXIS_FAMILY_2D(Name, Property) \
    VANTREL_EXT_SET_GET_2D(Name, Property)         \
    VANTREL_EXT_ADDER(Add##Name##X, Property, 0)   \
    VANTREL_EXT_ADDER(Add##Name##Y, Property, 1)

/// The per-component family of a 3D property: `Set<Name>X/Y/Z`, `<Name>X/Y/Z`, `Add<Name>X/Y/Z`.
#define VANTREL_EXT_AXIS_FAMILY_3D(Name, Property) \
    VANTREL_EXT_SETTER(Set##Name##X, Property, 0)  \
    VANTREL_EXT_SETTER(Set##Name##Y, Property, 1)  \
    VANTREL_EXT_SETTER(Set##Name##Z, Property, 2)  \
    VANTREL_EXT_GETTER(Name##X, Property, 0)       \
    VANTREL_EXT_GETTER(Name##Y, Property, 1)       \
    VANTREL_EXT_GETTER(Name##Z, Property, 2)       \
    VANTREL_EXT_ADDER(Add##Name##X, Property, 0)   \
    VANTREL_EXT_ADDER(Add##Name##Y, Property, 1)   \
    VANTREL_EXT_ADDER(Add##Name##Z, Property, 2)

/// The plane setters of a 3D property: `Set<Name>XY/XZ/YZ` and `Set<Name>(x, y, z)`.
#define VANTREL_EXT_PLANE_SETTERS_3D(Name, Property)   \
    VANTREL_EXT_SETTER2(Set##Name##XY, Property, 0, 1) \
    VANTREL_EXT_SETTER2(Set##Name##XZ, Property, 0, 2) \
    VANTREL_EXT_SETTER2(Set##Name##YZ, Property, 1, 2) \
    VANTREL_EXT_SETTER3(Set##Name, Property)
