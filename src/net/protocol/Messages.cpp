#include "net/protocol/Messages.h"

#include <tuple>

namespace drennholt::protocol {

namespace {

/// Stands in for a field of any type while a struct's fields are counted.
struct AnyField {
    template <class T>
    operator T() const;
};

template <class Struct, class... Counted>
constexpr std::size_t FieldCount() {
    if constexpr (requires { Struct{Counted{}..., AnyField{}}; })
        return FieldCount<Struct, Counted..., AnyField>();
    else
        return sizeof...(Counted);
}

/// A struct's fields in their order, so that no message needs a reader and a writer to keep in step with it.
template <class Struct>
auto FieldsOf([[maybe_unused]] Struct& value) {
    constexpr std::size_t count = FieldCount<std::remove_const_t<Struct>>();
    // clang-format off
    if constexpr (count == 0) { return std::tie(); }
    else if constexpr (count == 1) { auto& [a] = value; return std::tie(a); }
    else if constexpr (count == 2) { auto& [a, b] = value; return std::tie(a, b); }
    else if constexpr (count == 3) { auto& [a, b, c] = value; return std::tie(a, b, c); }
    else if constexpr (count == 4) { auto& [a, b, c, d] = value; return std::tie(a, b, c, d); }
    else if constexpr (count == 5) { auto& [a, b, c, d, e] = value; return std::tie(a, b, c, d, e); }
    else if constexpr (count == 6) { auto& [a, b, c, d, e, f] = value; return std::tie(a, b, c, d, e, f); }
    else if constexpr (count == 7) { auto& [a, b, c, d, e, f, g] = value; return std::tie(a, b, c, d, e, f, g); }
    else { auto& [a, b, c, d, e, f, g, h] = value; return std::tie(a, b, c, d, e, f, g, h); }
    // clang-format on
}

class Encoder {
public:
    explicit Encoder(Bytes& bytes) : writer(bytes) {}

    template <class T>
    void Put(const T& value) {
        if constexpr (requires { writer.Put(value); })
            writer.Put(value);
        else
            std::apply([&](const auto&... fields) { (Put(fields), ...); }, FieldsOf(value));
    }

    template <class... Kinds>
    void Put(const std::variant<Kinds...>& choice) {
        writer.Put(static_cast<std::uint8_t>(choice.index()));
        std::visit([&](const auto& chosen) { Put(chosen); }, choice);
    }

    template <class T>
    void Put(const std::vector<T>& list) {
        writer.Put(std::uint64_t{list.size()});
        for (const T& element : list)
            Put(element);
    }

    void Put(const Bytes& bytes) { writer.Put(bytes); }
    void Put(const PosePacket& packet) { protocol::Put(writer, packet); }

    void Put(const SessionProperties& properties) {
        writer.Put(std::uint64_t{properties.size()});
        for (const auto& [key, value] : properties) {
            writer.Put(key);
            writer.Put(value);
        }
    }

    /// It runs to the end of the message, so that entries can be appended.
    void Put(const Frame& frame) {
        for (const Entry& entry : frame.entries)
            Put(entry);
    }

private:
    WireWriter writer;
};

class Decoder {
public:
    explicit Decoder(WireReader& reader) : reader(reader) {}

    template <class T>
    void Read(T& value) {
        if constexpr (requires { reader.Read(value); })
            reader.Read(value);
        else
            std::apply([&](auto&... fields) { (Read(fields), ...); }, FieldsOf(value));
    }

    template <class... Kinds>
    void Read(std::variant<Kinds...>& choice) {
        const auto chosen = reader.Take<std::uint8_t>();
        Require(chosen < sizeof...(Kinds), "a message of an unknown kind");
        std::size_t index = 0;
        ((index++ == chosen ? Read(choice.template emplace<Kinds>()) : void()), ...);
    }

    template <class T>
    void Read(std::vector<T>& list) {
        for (std::size_t left = reader.TakeCount(kMaxListLength); left > 0; --left)
            Read(list.emplace_back());
    }

    void Read(Bytes& bytes) { reader.Read(bytes); }
    void Read(PosePacket& packet) { protocol::Read(reader, packet); }

    void Read(TimedPose& pose) {
        Read<TimedPose>(pose);
        Require(IsInRange(pose), "a position outside the world");
    }

    void Read(SessionProperties& properties) {
        for (std::size_t left = reader.TakeCount(kMaxRoomProperties); left > 0; --left)
            reader.Read(properties[reader.Take<std::string>()]);
        Require(AreValidProperties(properties), "room properties that are too long");
    }

    void Read(Frame& frame) {
        while (!reader.AtEnd()) {
            Require(frame.entries.size() < kMaxEntriesPerFrame, "too many entries in a frame");
            Read(frame.entries.emplace_back());
        }
    }

    void Read(Hello& hello) {
        reader.Read(hello.version);
        if (hello.version == kVersion)
            reader.Read(hello.region);
        else
            reader = WireReader({});
    }

private:
    WireReader& reader;
};

} // namespace

Bytes Encode(const Message& message) {
    constexpr std::size_t kUsualSize = 128;
    Bytes bytes;
    bytes.reserve(kUsualSize);
    Encoder(bytes).Put(message);
    return bytes;
}

Message Decode(ByteView bytes) {
    WireReader reader(bytes);
    Message message;
    Decoder(reader).Read(message);
    reader.RequireEnd();
    return message;
}

void AppendEntry(Bytes& frame, const Entry& entry) {
    if (frame.empty())
        frame = Encode(Frame{});
    Encoder(frame).Put(entry);
}

} // namespace drennholt::protocol
