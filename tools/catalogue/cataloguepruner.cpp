/*
 * Removes one context's messages from a compiled catalogue by splitting it into tagged blocks and
 * writing them out again. withoutContext prunes the message block first, which yields a map from
 * old message offsets to new ones, and the lookup block is then rewritten through that map. The
 * context table is left out and blocks with other tags are copied as they are. A failure at any
 * step travels up as an empty optional, so the caller gets a whole catalogue or nothing. Parsed
 * blocks and messages are views into the caller's buffer, which must stay alive and unchanged
 * during the call.
 */
#include "cataloguepruner.h"

#include <cstdint>
#include <map>
#include <vector>

namespace quelvara {

namespace {

constexpr std::string_view Signature{"\x3c\xb8\x64\x18\xca\xef\x9c\x95"
                                     "\xcd\x21\x1c\xbf\x60\xa1\xbd\xdd",
                                     16};

// Blocks of the file, each a tag byte and a big-endian length.
enum Block : std::uint8_t { ContextTable = 0x2f, Lookup = 0x42, Messages = 0x69 };
// Fields of a message.
enum Field : std::uint8_t {
    End = 1,
    Translation = 3,
    Obsolete = 5,
    SourceText = 6,
    Context = 7,
    Comment = 8
};
constexpr std::uint32_t NoText = 0xffffffff;

// Big-endian: the bytes 00 00 01 02 give 258. The first test keeps the subtraction from wrapping
// round when `at` lies past the end.
std::optional<std::uint32_t> read32(std::string_view data, std::size_t at) {
    if (at > data.size() || data.size() - at < 4)
        return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(data[at + i]);
    return value;
}

void append32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>(value >> shift & 0xff));
}

struct Message {
    std::size_t end = 0; // one past its End field
    std::string_view context;
    bool hasContext = false;
};

// Reads the message that starts at `at` in the messages block.
std::optional<Message> readMessage(std::string_view messages, std::size_t at) {
    Message message;
    while (at < messages.size()) {
        const auto field = static_cast<std::uint8_t>(messages[at++]);
        if (field == End) {
            message.end = at;
            return message;
        }
        if (field == Obsolete) {
            // This field has four bytes of data and no length. If the step leads past the end, the
            // loop stops and the message counts as cut short.
            at += 4;
            continue;
        }
        if (field != Translation && field != SourceText && field != Context && field != Comment)
            return std::nullopt;
        const std::optional<std::uint32_t> length = read32(messages, at);
        if (!length)
            return std::nullopt;
        at += 4;
        // A translation with the length 0xffffffff has no bytes after it. In the other fields that
        // number is taken as a real length.
        const std::size_t size = field == Translation && *length == NoText ? 0 : *length;
        if (size > messages.size() - at)
            return std::nullopt;
        if (field == Context) {
            message.context = messages.substr(at, size);
            message.hasContext = true;
        }
        at += size;
    }
    return std::nullopt;
}

// Marks a message that was taken out. An offset that is missing from the map is a different case:
// no message starts there, and pruneLookup fails on it.
constexpr std::uint32_t Dropped = 0xffffffff;

struct Pruned {
    std::string messages;
    std::map<std::uint32_t, std::uint32_t> moved; // each message's old offset to its new one
};

// Walks the messages back to back and records each start, kept or not. With messages of 40, 30 and
// 50 bytes and the second one dropped, the map holds 0 to 0, 40 to Dropped and 70 to 40.
std::optional<Pruned> pruneMessages(std::string_view messages, std::string_view context) {
    Pruned pruned;
    for (std::size_t at = 0; at < messages.size();) {
        const std::optional<Message> message = readMessage(messages, at);
        if (!message || !message->hasContext)
            return std::nullopt;
        std::uint32_t& movedTo = pruned.moved[static_cast<std::uint32_t>(at)];
        movedTo = Dropped;
        if (message->context != context) {
            movedTo = static_cast<std::uint32_t>(pruned.messages.size());
            pruned.messages.append(messages.substr(at, message->end - at));
        }
        at = message->end;
    }
    return pruned;
}

// Entries are a hash and a message offset, sorted by hash; dropping some keeps the order.
std::optional<std::string> pruneLookup(std::string_view lookup,
                                       const std::map<std::uint32_t, std::uint32_t>& moved) {
    if (lookup.size() % 8 != 0)
        return std::nullopt;
    std::string out;
    for (std::size_t at = 0; at < lookup.size(); at += 8) {
        // The size is a multiple of 8, so both reads find their four bytes and can be dereferenced
        // unchecked.
        const std::uint32_t hash = *read32(lookup, at);
        const std::uint32_t offset = *read32(lookup, at + 4);
        const auto found = moved.find(offset);
        if (found == moved.end())
            return std::nullopt;
        if (found->second == Dropped)
            continue;
        append32(out, hash);
        append32(out, found->second);
    }
    return out;
}

struct Section {
    std::uint8_t tag;
    std::string_view data;
};

std::optional<std::vector<Section>> readSections(std::string_view catalogue) {
    if (catalogue.substr(0, Signature.size()) != Signature)
        return std::nullopt;
    std::vector<Section> sections;
    for (std::size_t at = Signature.size(); at < catalogue.size();) {
        const auto tag = static_cast<std::uint8_t>(catalogue[at]);
        const std::optional<std::uint32_t> length = read32(catalogue, at + 1);
        // A successful read32 proves that the five header bytes are there, so the subtraction
        // cannot wrap. A block with 10 bytes of data takes up 15.
        if (!length || *length > catalogue.size() - at - 5)
            return std::nullopt;
        sections.push_back({tag, catalogue.substr(at + 5, *length)});
        at += 5 + *length;
    }
    return sections;
}

void appendSection(std::string& out, std::uint8_t tag, std::string_view data) {
    out.push_back(static_cast<char>(tag));
    append32(out, static_cast<std::uint32_t>(data.size()));
    out.append(data);
}

} // namespace

std::optional<std::string> withoutContext(std::string_view catalogue, std::string_view context) {
    const std::optional<std::vector<Section>> sections = readSections(catalogue);
    if (!sections)
        return std::nullopt;
    std::string_view messages;
    // The messages are found and pruned before anything is written: the lookup block needs the new
    // offsets and may stand ahead of the messages in the file.
    for (const Section& section : *sections) {
        if (section.tag == Messages)
            messages = section.data;
    }
    const std::optional<Pruned> pruned = pruneMessages(messages, context);
    if (!pruned)
        return std::nullopt;
    std::string out(Signature);
    for (const Section& section : *sections) {
        if (section.tag == ContextTable)
            continue;
        if (section.tag == Messages) {
            appendSection(out, Messages, pruned->messages);
        } else if (section.tag == Lookup) {
            const std::optional<std::string> lookup = pruneLookup(section.data, pruned->moved);
            if (!lookup)
                return std::nullopt;
            appendSection(out, Lookup, *lookup);
        } else {
            appendSection(out, section.tag, section.data);
        }
    }
    return out;
}

} // namespace quelvara
