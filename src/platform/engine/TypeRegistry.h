#pragma once
// The registry of component and record types. Each type declares its fields by their design names
// once; templates, scenes, data assets and saved records are then read and written through it.
//
//   TypeRegistry::Get().Component<Player>("Player")
//       .Field("speed", &Player::speed)
//       .Method("RestoreMaterials", &Player::RestoreMaterials);
//   TypeRegistry::Get().Record<ShipSaveData>("ShipSaveData").Field("m_iId", &ShipSaveData::m_iId);

#include <algorithm>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/ReadContext.h"

namespace brisal {

class Component;
struct StepCalls;
template <typename T>
std::unique_ptr<T> MakeComponent();
template <typename T>
const StepCalls* StepCallsOf();

// The range a number field (or each component of a vector field) must lie in. A value outside is
// brought to the nearest end with a warning naming the file and field.
template <typename T>
struct Within {
    T min;
    T max;
};

// A value content must not hold though its type allows it (a count of 0, an empty path, a size no
// screen has): reported as a content error naming the file and field, and replaced by fallback.
template <typename M>
struct Require {
    bool (*accept)(const M&);
    const char* expected;  // what a good value is, for the error: "a number above 0"
    M fallback;
};

// The rules most content needs: a number that must be above 0, a path or name that must be given.
template <typename M>
constexpr Require<M> AboveZero(M fallback) {
    return {[](const M& v) { return v > M(0); }, "a number above 0", fallback};
}
template <typename M>
Require<M> NotEmpty(M fallback = M()) {
    return {[](const M& v) {
                if constexpr (requires { v.empty(); })
                    return !v.empty();
                else
                    return static_cast<bool>(v);
            },
            "a path or name that is not empty", std::move(fallback)};
}

struct FieldInfo {
    std::string name;
    std::function<void(void* target, const nlohmann::json& value, ReadContext& ctx)> read;
    std::function<nlohmann::json(const void* target)> write;
};

class TypeInfo {
public:
    std::string name;
    std::type_index type = typeid(void);
    const TypeInfo* base = nullptr;
    std::vector<FieldInfo> fields;
    std::unordered_map<std::string, std::function<void(Component&)>> methods;
    std::function<std::unique_ptr<Component>()> createComponent;  // component types only
    const StepCalls* stepCalls = nullptr;                 // how the per-step passes call this type's hooks
    std::function<std::shared_ptr<void>()> createRecord;  // record and asset types
    // The address field readers expect for a component of this type. Component types use single
    // inheritance, so base-type fields read through the same address.
    std::function<void*(Component*)> fromComponent;

    const FieldInfo* FindField(std::string_view field) const;
    const std::function<void(Component&)>* FindMethod(std::string_view method) const;
    // Every field, the base type's first.
    std::vector<const FieldInfo*> AllFields() const;
};

class TypeRegistry {
public:
    static TypeRegistry& Get();

    template <typename T>
    class Builder {
    public:
        explicit Builder(TypeInfo& info) : info_(info) {}
        template <typename C, typename M>
        Builder& Field(std::string name, M C::*member);
        template <typename C, typename M, typename B>
        Builder& Field(std::string name, M C::*member, Within<B> range);
        template <typename C, typename M>
        Builder& Field(std::string name, M C::*member, Require<M> rule);
        template <typename C>
        Builder& Method(std::string name, void (C::*method)()) {
            info_.methods[std::move(name)] = [method](brisal::Component& c) {
                (static_cast<T&>(c).*method)();
            };
            return *this;
        }
        // Inherits the fields and methods registered for a base class.
        template <typename B>
        Builder& Base() {
            info_.base = TypeRegistry::Get().FindByType(typeid(B));
            return *this;
        }

    private:
        TypeInfo& info_;
    };

    template <typename T>
    Builder<T> Component(std::string name) {
        TypeInfo& info = Add(std::move(name), typeid(T));
        if constexpr (std::is_default_constructible_v<T>)
            info.createComponent = [] { return MakeComponent<T>(); };
        info.fromComponent = [](brisal::Component* c) { return static_cast<void*>(static_cast<T*>(c)); };
        info.stepCalls = StepCallsOf<T>();
        return Builder<T>(info);
    }
    template <typename T>
    Builder<T> Record(std::string name) {
        TypeInfo& info = Add(std::move(name), typeid(T));
        info.createRecord = [] { return std::make_shared<T>(); };
        return Builder<T>(info);
    }

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* FindByType(std::type_index type) const;

    // Reads an object's members into a registered record or component, reporting unknown fields.
    // Keys listed in skip belong to the container ("type", "enabled").
    void ReadFields(const TypeInfo& info, void* target, const nlohmann::json& j, ReadContext& ctx,
                    std::initializer_list<std::string_view> skip = {}) const;
    nlohmann::json WriteFields(const TypeInfo& info, const void* target) const;

private:
    TypeInfo& Add(std::string name, std::type_index type);
    std::unordered_map<std::string, std::unique_ptr<TypeInfo>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

}  // namespace brisal

#include "platform/engine/JsonCodec.h"

namespace brisal {

template <typename T>
template <typename C, typename M>
TypeRegistry::Builder<T>& TypeRegistry::Builder<T>::Field(std::string name, M C::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.read = [member](void* target, const nlohmann::json& j, ReadContext& ctx) {
        JsonCodec<M>::Read(j, static_cast<T*>(target)->*member, ctx);
    };
    f.write = [member](const void* target) {
        return JsonCodec<M>::Write(static_cast<const T*>(target)->*member);
    };
    info_.fields.push_back(std::move(f));
    return *this;
}

namespace detail {
template <typename M, typename B>
bool BringWithin(M& v, const Within<B>& r) {
    if constexpr (std::is_arithmetic_v<M>) {
        const M c = std::clamp(v, static_cast<M>(r.min), static_cast<M>(r.max));
        const bool changed = c != v;
        v = c;
        return changed;
    } else {
        bool changed = false;
        for (int i = 0; i < M::length(); ++i) {
            const auto c = std::clamp(v[i], static_cast<typename M::value_type>(r.min),
                                      static_cast<typename M::value_type>(r.max));
            changed = changed || c != v[i];
            v[i] = c;
        }
        return changed;
    }
}
}  // namespace detail

template <typename T>
template <typename C, typename M, typename B>
TypeRegistry::Builder<T>& TypeRegistry::Builder<T>::Field(std::string name, M C::*member, Within<B> range) {
    Field(std::move(name), member);
    FieldInfo& f = info_.fields.back();
    f.read = [member, range](void* target, const nlohmann::json& j, ReadContext& ctx) {
        M& field = static_cast<T*>(target)->*member;
        JsonCodec<M>::Read(j, field, ctx);
        if (detail::BringWithin(field, range))
            ctx.Warning(fmt::format("expected values from {} to {}, got {}; using {}", range.min, range.max,
                                    j.dump(), JsonCodec<M>::Write(field).dump()));
    };
    return *this;
}

template <typename T>
template <typename C, typename M>
TypeRegistry::Builder<T>& TypeRegistry::Builder<T>::Field(std::string name, M C::*member, Require<M> rule) {
    Field(std::move(name), member);
    FieldInfo& f = info_.fields.back();
    f.read = [member, rule](void* target, const nlohmann::json& j, ReadContext& ctx) {
        M& field = static_cast<T*>(target)->*member;
        const int errorsBefore = ctx.errorCount();
        JsonCodec<M>::Read(j, field, ctx);
        if (ctx.errorCount() == errorsBefore && rule.accept(field)) return;
        if (ctx.errorCount() == errorsBefore)
            ctx.Error(fmt::format("expected {}, got {}; using {}", rule.expected, j.dump(),
                                  JsonCodec<M>::Write(rule.fallback).dump()));
        field = rule.fallback;
    };
    return *this;
}

// Reads a whole registered record from JSON; missing fields keep their defaults.
template <typename T>
void ReadRecord(const nlohmann::json& j, T& out, ReadContext& ctx) {
    JsonCodec<T>::Read(j, out, ctx);
}
template <typename T>
nlohmann::json WriteRecord(const T& value) {
    return JsonCodec<T>::Write(value);
}

}  // namespace brisal
