#pragma once

#include "engine/core/Assets.h"
#include "engine/core/Color.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"

#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace drennholt {

/// A value, list or map in a YAML asset. Whatever is missing or of the wrong kind throws an `AssetError`
/// that names the file, the line and the field.
class DataNode {
public:
    /// Reads a file under assets/, such as "data/items.yaml", once a process.
    static const DataNode& Load(std::string_view name);
    static DataNode Parse(std::string_view yaml, std::string_view fileName);

    bool IsList() const { return kind == Kind::List; }
    bool IsMap() const { return kind == Kind::Map; }

    /// The name of the field that this node is the value of, or of the list that holds it.
    const std::string& Key() const { return key; }

    std::span<const DataNode> Items() const;
    /// In the file's order; each has its `Key`.
    std::span<const DataNode> Fields() const;
    /// The items or fields of an optional field: none when it is absent.
    std::span<const DataNode> Items(std::string_view field) const;
    std::span<const DataNode> Fields(std::string_view field) const;

    const DataNode* Find(std::string_view field) const;
    const DataNode& operator[](std::string_view field) const;

    /// As a bool, int, float, double, string, enumeration (by member name), `Vec2` or `Vec3` ([1, 2, 3]),
    /// `Color` ("#rrggbb", "#rrggbbaa" or three or four reals), or a vector of any of those.
    template <class T>
    T As() const {
        T value{};
        ReadInto(value);
        return value;
    }

    template <class T>
    T Get(std::string_view field) const {
        return (*this)[field].As<T>();
    }

    template <class T>
    T Get(std::string_view field, T fallback) const {
        Read(field, fallback);
        return fallback;
    }

    /// Leaves `value` as it is when the field is absent.
    template <class T>
    void Read(std::string_view field, T& value) const {
        if (const DataNode* node = Find(field))
            node->ReadInto(value);
    }

    /// Loads the asset that this value names, and adds this file and line to any complaint about it.
    template <class Load>
    decltype(auto) LoadWith(Load load) const {
        const std::string& name = Text();
        try {
            return load(name);
        } catch (const AssetError& error) {
            Fail(error.what());
        }
    }

    /// Catches a misspelt optional field.
    void AllowOnly(std::initializer_list<std::string_view> fields) const;

    [[noreturn]] void Fail(std::string_view problem) const;

private:
    friend class DataParser;
    enum class Kind { Nothing, Value, List, Map };

    const std::string& Text() const;
    void ReadInto(bool& value) const;
    void ReadInto(int& value) const;
    void ReadInto(float& value) const;
    void ReadInto(double& value) const;
    void ReadInto(std::string& value) const;
    void ReadInto(Vec2& value) const;
    void ReadInto(Vec3& value) const;
    void ReadInto(Color& value) const;

    template <class T>
    void ReadInto(std::vector<T>& values) const {
        values.clear();
        for (const DataNode& item : Items())
            values.push_back(item.As<T>());
    }

    template <class Enum>
        requires std::is_enum_v<Enum>
    void ReadInto(Enum& value) const {
        if (const auto parsed = ParseEnum<Enum>(Text())) {
            value = *parsed;
            return;
        }
        std::string choices;
        for (const Enum member : EnumValues<Enum>())
            choices.append(" ").append(EnumName(member));
        Fail("\"" + Text() + "\" is not one of:" + choices);
    }

    Kind kind = Kind::Nothing;
    int line = 1;
    std::shared_ptr<const std::string> file;
    std::string key;
    std::string text;
    std::vector<DataNode> children;
};

} // namespace drennholt
