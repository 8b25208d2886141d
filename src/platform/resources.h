#pragma once
// Packaged resources (shipped beside the game, found whatever the working directory) and the
// persistent data folder (saves, downloaded level files, analytics queue).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Resources {
  public:
    // Text resource by name without extension, e.g. "Level_2/Level_7" -> <root>/Level_2/Level_7.txt.
    static std::optional<std::string> LoadText(std::string_view name);
    static bool TextExists(std::string_view name);

    // The packaged resource folder: what the game set, else the resources folder of the source
    // tree this was built from.
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();
    // The folder of the running binary (the working directory where that cannot be known).
    static std::filesystem::path ExecutableDir();

    // The persistent data folder; created on first use. Empty path when it cannot be created.
    static void SetPersistentDataPath(std::filesystem::path dir);
    static const std::string& persistentDataPath();
    // --data-dir, else $XDG_DATA_HOME/decant, else ~/.local/share/decant (the account's home when
    // HOME is unset).
    static std::filesystem::path DefaultPersistentDataPath();
};

// Plain file helpers for the data folder. None of them throws.
namespace file {
bool Exists(const std::filesystem::path& p);
std::optional<std::string> ReadAllText(const std::filesystem::path& p);
// The text of a regular file of at most maxBytes; nothing (and why, in `why`) for anything else: a
// missing file, a folder, a device, a pipe, a file too large. Never blocks on a pipe.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& p, size_t maxBytes, std::string* why);
// Writes to a temporary sibling, syncs, then renames over the target: a reader never sees half a file.
bool WriteAllText(const std::filesystem::path& p, std::string_view text);
bool AppendLine(const std::filesystem::path& p, std::string_view line);
}  // namespace file

}  // namespace engine
