#pragma once
// Reads the input files of the subcommands, which must be regular files, never devices or pipes
// (a pipe with no writer would be waited on for ever). A recording is read the way the window's
// Load reads it: the file's count and records 0 .. count into a store that starts all zero. A file
// that ends early is used as far as it holds whole samples, with a warning (EndAtWholeSamples; the
// window's Load reads the rest as zeros); one that is no recording at all is an error.

#include <memory>
#include <string>
#include <string_view>

#include "cli_args.h"
#include "storage/recording_file.h"

namespace kestrova::cli {

// Why `path` cannot be read as a file ("is a directory", "is not a regular file", or the
// system's reason such as "No such file or directory"), or "" when it can be opened for reading.
std::string WhyUnreadable(const std::string& path);

// kExitOk when the store holds the recording (complete or short), else kExitBadInput after a
// message on stderr naming `command`. `result`, when given, receives what the reading found.
int LoadRecordingForCli(std::string_view command, const std::string& path, SampleStore& store,
                        LoadResult* result = nullptr);

// A recording read for a command: its store (24 MB, so on the heap) and what the reading found.
struct LoadedRecording {
  std::unique_ptr<SampleStore> store = std::make_unique<SampleStore>();
  LoadResult result;
};

// Reads `path` into `into` for the command of `syntax`: LoadRecordingForCli's status.
int LoadRecording(const CommandSyntax& syntax, const std::string& path, LoadedRecording& into);

// Registers a command on one recording (Register): `run` gets the parsed arguments and the first
// operand read as Load reads it, and is not called when that file is no recording.
using RecordingCommandFn = int (*)(const ParsedArgs& parsed, LoadedRecording& recording);
bool RegisterOnRecording(const CommandSyntax& syntax, RecordingCommandFn run);

}  // namespace kestrova::cli
