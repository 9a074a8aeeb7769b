#include "storage/free_name.h"

namespace kestrova {

std::optional<int> FirstFreeNumber(int most, const std::function<bool(int number)>& is_free) {
  for (int number = 1; number <= most; ++number) {
    if (is_free(number)) return number;
  }
  return std::nullopt;
}

std::filesystem::path NumberedName(const std::filesystem::path& stem, int number,
                                   std::string_view extension) {
  std::filesystem::path name = stem;
  if (number > 1) name += " (" + std::to_string(number) + ")";
  name += std::string(extension);
  return name;
}

std::optional<std::filesystem::path> FreeOrOwnName(
    const std::filesystem::path& folder, const std::filesystem::path& stem,
    std::string_view extension, int most, const std::function<bool(std::string_view)>& ours,
    const AtomicFileSystem& system) {
  const auto may_write = [&](int number) {
    std::string contents;
    switch (system.Look(folder / NumberedName(stem, number, extension), kMostOwnFileBytes + 1,
                        contents)) {
      case AtomicFileSystem::Found::kNothing:
        return true;
      case AtomicFileSystem::Found::kFile:
        return contents.size() <= kMostOwnFileBytes && ours(contents);
      case AtomicFileSystem::Found::kOther:
        return false;
    }
    return false;
  };
  const std::optional<int> number = FirstFreeNumber(most, may_write);
  if (!number) return std::nullopt;
  return NumberedName(stem, *number, extension);
}

}  // namespace kestrova
