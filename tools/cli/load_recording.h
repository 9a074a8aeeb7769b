#pragma once
// Reads the input files of the subcommands. A recording is read the way the window's Load reads
// it: the file's count and records 0 .. count into a store that starts all zero. A file that
// ends early is used as far as it goes, with a warning; one that is no recording at all is an
// error.

#include <string>
#include <string_view>

#include "storage/recording_file.h"

namespace kestrova::cli {

// Why `path` cannot be read as a file ("is a directory", or the system's reason such as "No such
// file or directory"), or "" when it can be opened for reading.
std::string WhyUnreadable(const std::string& path);

// kExitOk when the store holds the recording (complete or short), else kExitBadInput after a
// message on stderr naming `command`. `result`, when given, receives what the reading found.
int LoadRecordingForCli(std::string_view command, const std::string& path, SampleStore& store,
                        LoadResult* result = nullptr);

// How many samples the file really held: the count, or fewer when it ended inside the records
// (a sample counts only when its whole record was read).
std::int32_t SamplesHeld(const LoadResult& result);

}  // namespace kestrova::cli
