// Where a screenshot goes: the user's Pictures folder, or the current folder when there is
// none, under a time-stamped name that does not overwrite an earlier shot.
#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>

namespace vortana::gfx {

// What the folder choice looks at, so that it can be tried on a made-up home.
struct PicturesLookup {
  std::function<std::optional<std::string>(const std::string& name)> env;       // an environment variable
  std::function<std::optional<std::string>(const std::string& path)> readFile;  // a whole text file
  std::function<bool(const std::string& path)> isDirectory;
};

// The lookup on this machine's environment and file system.
PicturesLookup SystemPicturesLookup();

// In order: $XDG_PICTURES_DIR, the XDG_PICTURES_DIR line of user-dirs.dirs (in $XDG_CONFIG_HOME,
// or ~/.config), then ~/Pictures; the first that is an existing folder. "." when none is.
std::string PicturesFolder(const PicturesLookup& lookup);

// "<folder>/vortana-YYYYMMDD-HHMMSS.png", or with "-2", "-3" ... before ".png" when that name is
// taken.
std::string ScreenshotPath(const std::string& folder, const std::tm& localTime,
                           const std::function<bool(const std::string& path)>& exists);

}  // namespace vortana::gfx
