#pragma once
// The one way the program finds a name for a file it makes beside others: numbered names tried
// in turn, a bounded number of them. Kept rides and journals use it for the rides of one second
// ("2024-05-06 14-03-22 2"), the ride page for "NAME (2).html" beside a file that is not its own.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "storage/atomic_file.h"

namespace kestrova {

// The first number of 1 .. `most` for which `is_free` holds; nothing when none does.
std::optional<int> FirstFreeNumber(int most, const std::function<bool(int number)>& is_free);

// "STEM.html" for 1, "STEM (2).html", "STEM (3).html", ... for the others (`extension` with its
// dot).
std::filesystem::path NumberedName(const std::filesystem::path& stem, int number,
                                   std::string_view extension);

// The most of a file read to tell whether it is one of Kestrova's: a larger file is not.
inline constexpr std::size_t kMostOwnFileBytes = std::size_t{1} << 28;

// The first NumberedName of 1 .. `most` in `folder` that may be written: nothing is there, or a
// file whose bytes `ours` takes for one Kestrova wrote (read through `system`). Nothing when
// none may.
std::optional<std::filesystem::path> FreeOrOwnName(
    const std::filesystem::path& folder, const std::filesystem::path& stem,
    std::string_view extension, int most, const std::function<bool(std::string_view)>& ours,
    const AtomicFileSystem& system = PortableFileSystem());

}  // namespace kestrova
