#pragma once

// Takes the messages of one context out of a compiled translation catalogue (.qm).

#include <optional>
#include <string>
#include <string_view>

namespace quelvara {

// `catalogue` without the messages of `context`, and without the optional context table (every
// message names its context, so lookups stay exact). Nothing when `catalogue` is not one this
// reads: a bad signature, a block or message that runs past the end, an unknown message field,
// a message without its context, or a lookup entry that points at no message.
std::optional<std::string> withoutContext(std::string_view catalogue, std::string_view context);

} // namespace quelvara
