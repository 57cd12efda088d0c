#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace lapout {

// The two ways the game touches files that someone else named (a scene file,
// a build manifest, an input file, an asset path inside a scene), kept in one
// place so that a frontend without a POSIX file system can provide its own.

// Reads a whole file into `contents`. Only a regular file of at most
// `maxBytes` is read: a folder, a device such as /dev/zero, a pipe or a
// larger file is refused, so that a wrong path can neither hang the game nor
// fill its memory. On failure returns false with `error` saying why, without
// the path ("is a folder, not a file"); the caller names the file.
bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& contents,
                     std::string& error);

// Whether `relative` (already free of ".." and not absolute), followed
// through every symbolic link, still lies inside `root`. A path that does not
// exist yet is inside: opening it fails later with its own message.
bool StaysInside(const std::filesystem::path& root, const std::filesystem::path& relative);
// The same for a root already made canonical (std::filesystem::canonical), for
// a caller that checks many paths under one root.
bool StaysInsideRealRoot(const std::filesystem::path& realRoot,
                         const std::filesystem::path& relative);

// "32 MiB": a byte count as people read it, for messages about a size cap.
std::string ByteSizeText(std::size_t bytes);

}  // namespace lapout
