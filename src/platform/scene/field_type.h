/*
 * Builds, for each C++ type that can be a described field, one runtime record of its kind and the
 * functions needed to handle it through void pointers. FieldTypeOf<T>() makes the record on first
 * use: MakeFieldTypeOfKind picks the kind at compile time and fills in the accessors for it, then
 * MakeFieldType adds copying. Code that reads or writes a field switches on the kind and calls
 * only the accessors that belong to it, since the others stay null.
 */
#pragma once

#include "platform/math/types.h"
#include "platform/scene/asset_ref.h"
#include "platform/scene/layer_mask.h"
#include "platform/scene/ref.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform {

class Component;
class Fields;
class GameObject;

// Each kind fixes which C++ type the void pointer leads to. A new one also needs a branch in
// MakeFieldTypeOfKind and cases in ReadField and WriteField.
enum class FieldKind {
    Bool,
    Int,
    Float,
    Double,
    String,
    U16String,
    Vector2,
    Vector3,
    Vector4,
    Quaternion,
    Color,
    LayerMask,
    Enum,
    List,
    ObjectRef,
    ComponentRef,
    Asset,
    Struct
};

// What the content loader and the scenario runner need to read and write one described field without knowing
// its C++ type. Built once per type by FieldTypeOf<T>().
struct FieldType {
    // kind and typeName must stay the first two members: the simple types are built as {kind,
    // typeName} by position.
    FieldKind kind;
    const char* typeName;
    // Enum: names by value (may be empty: numbers only), and access to the value as int.
    const std::string_view* enumNames = nullptr;
    // Length of enumNames; 0 means the enum has no names and enumNames is null.
    size_t enumCount = 0;
    int (*enumGet)(const void*) = nullptr;
    void (*enumSet)(void*, int) = nullptr;
    // List
    const FieldType* element = nullptr;
    size_t (*listSize)(const void*) = nullptr;
    void (*listResize)(void*, size_t) = nullptr;
    // The pointer returned is good only until the list is resized, and the index must be below
    // listSize.
    void* (*listAt)(void*, size_t) = nullptr;
    // ComponentRef (Ref<T>): read, and assign when the component is a T.
    Component* (*refGet)(const void*) = nullptr;
    // False means the component has the wrong type and the reference was left unchanged; a null
    // component clears it and gives true.
    bool (*refAssign)(void*, Component*) = nullptr;
    // Asset
    const char* assetKind = nullptr;
    // The pointer comes without its type, and no check is made: it must hold the asset type this
    // field was built for.
    void (*assetAssign)(void*, std::shared_ptr<const void>, const std::string&) = nullptr;
    const std::string* (*assetName)(const void*) = nullptr;
    // Struct: a plain type with its own `void Describe(Fields&)`.
    void (*describe)(void*, Fields&) = nullptr;
    // Assigns one value of the type to another (references still name the original's targets); nullptr for
    // a type that cannot be copied.
    void (*copy)(void* to, const void* from) = nullptr;
};

// Optional names for an enum in content; specialise with `static constexpr std::string_view names[] = {...}`
// listing the enumerators in value order from 0.
template <class E>
struct EnumNames {
    // A null pointer, not an array, so that std::size does not compile for it; EnumNameCount
    // relies on that to tell an enum without names.
    static constexpr std::string_view* names = nullptr;
    static constexpr size_t count = 0;
};

template <class T>
const FieldType& FieldTypeOf();

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsAssetRef : std::false_type {};
template <class T>
struct IsAssetRef<AssetRef<T>> : std::true_type {
    using Target = T;
};
// Holds for a type whose Describe can be called with a Fields&. MakeFieldTypeOfKind asks this
// last, so a type with a kind of its own keeps that kind even if it also has a Describe.
template <class T>
concept DescribedStruct = requires(T& t, Fields& f) {
    t.Describe(f);
};

template <class E>
constexpr size_t EnumNameCount() {
    // Takes the length from the names array itself, so a specialisation needs to supply only
    // names.
    if constexpr (requires { std::size(EnumNames<E>::names); }) {
        return std::size(EnumNames<E>::names);
    } else {
        return 0;
    }
}

// Each branch is chosen at compile time, and the lambdas capture nothing, which lets them convert
// to the plain function pointers in FieldType.
template <class T>
FieldType MakeFieldTypeOfKind() {
    if constexpr (std::is_same_v<T, bool>)
        return {FieldKind::Bool, "bool"};
    else if constexpr (std::is_enum_v<T>) {
        FieldType t{FieldKind::Enum, "enum"};
        if constexpr (EnumNameCount<T>() > 0) {
            t.enumNames = EnumNames<T>::names;
            t.enumCount = EnumNameCount<T>();
        }
        t.enumGet = [](const void* p) { return static_cast<int>(*static_cast<const T*>(p)); };
        t.enumSet = [](void* p, int v) { *static_cast<T*>(p) = static_cast<T>(v); };
        return t;
    } else if constexpr (std::is_same_v<T, int>)
        return {FieldKind::Int, "int"};
    else if constexpr (std::is_same_v<T, float>)
        return {FieldKind::Float, "float"};
    else if constexpr (std::is_same_v<T, double>)
        return {FieldKind::Double, "double"};
    else if constexpr (std::is_same_v<T, std::string>)
        return {FieldKind::String, "string"};
    else if constexpr (std::is_same_v<T, std::u16string>)
        return {FieldKind::U16String, "text"};
    else if constexpr (std::is_same_v<T, Vector2>)
        return {FieldKind::Vector2, "vector2"};
    else if constexpr (std::is_same_v<T, Vector3>)
        return {FieldKind::Vector3, "vector3"};
    else if constexpr (std::is_same_v<T, Vector4>)
        return {FieldKind::Vector4, "vector4"};
    else if constexpr (std::is_same_v<T, Quaternion>)
        return {FieldKind::Quaternion, "rotation"};
    else if constexpr (std::is_same_v<T, Color>)
        return {FieldKind::Color, "color"};
    else if constexpr (std::is_same_v<T, LayerMask>)
        return {FieldKind::LayerMask, "layer mask"};
    else if constexpr (IsVector<T>::value) {
        using E = typename IsVector<T>::Element;
        FieldType t{FieldKind::List, "list"};
        // The element type is built first, so nested lists work to any depth. The record keeps its
        // address, which is valid because FieldTypeOf returns a static.
        t.element = &FieldTypeOf<E>();
        t.listSize = [](const void* p) { return static_cast<const T*>(p)->size(); };
        t.listResize = [](void* p, size_t n) { static_cast<T*>(p)->resize(n); };
        // Needs a real element to point to, so std::vector<bool>, whose [] returns a proxy, does
        // not compile as a field.
        t.listAt = [](void* p, size_t i) -> void* { return &(*static_cast<T*>(p))[i]; };
        return t;
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        // An object reference gets no refGet or refAssign. ReadField and WriteField cast to
        // Ref<GameObject> directly, so calling those pointers for this kind would be a call
        // through null.
        if constexpr (std::is_same_v<Target, GameObject>) {
            return {FieldKind::ObjectRef, "object reference"};
        } else {
            FieldType t{FieldKind::ComponentRef, "component reference"};
            t.refGet = [](const void* p) -> Component* { return static_cast<const T*>(p)->get(); };
            t.refAssign = [](void* p, Component* c) {
                // dynamic_cast gives null both for a null component and for a wrong type, so c is
                // tested as well to tell clearing from a mismatch. Component and Target must be
                // complete types where this is instantiated.
                auto* typed = dynamic_cast<Target*>(c);
                if (c && !typed) return false;
                *static_cast<T*>(p) = Ref<Target>(typed);
                return true;
            };
            return t;
        }
    } else if constexpr (IsAssetRef<T>::value) {
        using Target = typename IsAssetRef<T>::Target;
        FieldType t{FieldKind::Asset, "asset"};
        t.assetKind = AssetTraits<Target>::kind;
        t.assetAssign = [](void* p, std::shared_ptr<const void> a, const std::string& name) {
            *static_cast<T*>(p) = T(std::static_pointer_cast<const Target>(a), name);
        };
        t.assetName = [](const void* p) { return &static_cast<const T*>(p)->name(); };
        return t;
    } else if constexpr (DescribedStruct<T>) {
        FieldType t{FieldKind::Struct, "record"};
        // Only stores how to describe the struct; its fields' types are looked up when describe
        // runs. A struct can therefore contain a list of itself without FieldTypeOf re-entering
        // its own initialisation.
        t.describe = [](void* p, Fields& f) { static_cast<T*>(p)->Describe(f); };
        return t;
    } else {
        // The condition depends on T, so it fails only when this branch is chosen. An unsupported
        // type such as unsigned int stops the build here.
        static_assert(sizeof(T) == 0, "this type cannot be a described field");
    }
}

template <class T>
FieldType MakeFieldType() {
    FieldType t = MakeFieldTypeOfKind<T>();
    // Without the test, a type that cannot be copied would fail to compile; with it, copy stays
    // null, and callers must check for that.
    if constexpr (std::is_copy_assignable_v<T>)
        t.copy = [](void* to, const void* from) { *static_cast<T*>(to) = *static_cast<const T*>(from); };
    return t;
}

}  // namespace detail

template <class T>
const FieldType& FieldTypeOf() {
    // One record per type, initialised once even with several threads and never moved, so other
    // records, pending references and field handles can keep its address.
    static const FieldType type = detail::MakeFieldType<T>();
    return type;
}

}  // namespace platform
