#pragma once
// What every fuzz target shares: the fuzzer's bytes as a view, inputs that
// stand for several texts, and a check that keeps an input breaking a promise.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace pixvane::fuzz {

inline std::string_view bytesOf(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The zero-separated fields of an input; missing ones are empty. The
// program's texts end at their first zero byte, so no real field holds one.
template <std::size_t N>
std::array<std::string_view, N> fieldsOf(std::string_view input) {
  std::array<std::string_view, N> fields{};
  for (auto& field : fields) {
    const auto end = input.find('\0');
    field = input.substr(0, end);
    if (end == std::string_view::npos) break;
    input.remove_prefix(end + 1);
  }
  return fields;
}

// A broken promise ends the run like a crash, so libFuzzer keeps the input.
inline void require(bool holds) {
  if (!holds) std::abort();
}

}  // namespace pixvane::fuzz
