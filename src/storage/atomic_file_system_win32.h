#pragma once
// AtomicFile's file calls with the system's own wide-character calls: the temporary file is
// flushed to the disk before it is moved over the target (MoveFileExW, replacing it and writing
// through), and a read-only target is refused before anything is written (Windows refuses the
// move over it; Wine would not). Every reason is the system's text, in UTF-8.

#include "storage/atomic_file.h"

namespace kestrova {

const AtomicFileSystem& Win32FileSystem();

}  // namespace kestrova
