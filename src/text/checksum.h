#pragma once
// CRC-32 (the polynomial of zip and PNG): what the journal's blocks and the ride page carry to
// tell their own bytes from damaged or edited ones.

#include <cstdint>
#include <span>
#include <string_view>

namespace kestrova {

// The CRC-32 of `bytes`, continuing `crc` (the CRC-32 of the bytes before them; 0 for none).
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);
inline std::uint32_t Crc32(std::string_view text, std::uint32_t crc = 0) {
  return Crc32(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), crc);
}

}  // namespace kestrova
