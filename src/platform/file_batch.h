#pragma once
// Many files made durable together. Each file is written to a temporary sibling with no sync of
// its own; Commit syncs the file system once, renames every file into place and syncs their
// folders. A reader never sees half a file, and a batch that is dropped before Commit leaves
// nothing behind. Not thread-safe; one batch may live on any one thread.
#include <filesystem>
#include <string_view>
#include <vector>

namespace engine::file {

class FileBatch {
  public:
    FileBatch() = default;
    FileBatch(const FileBatch&) = delete;
    FileBatch& operator=(const FileBatch&) = delete;
    ~FileBatch();  // removes the temporaries of a batch not committed

    // Writes `text` to the temporary of `target`, making its folder when needed; false when it
    // could not be written (the batch then should be dropped).
    bool Add(const std::filesystem::path& target, std::string_view text);
    // One sync, the renames, one sync per folder. False when any step failed; files renamed before
    // the failure stay in place.
    bool Commit();
    size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        std::filesystem::path target, temp;
    };
    std::vector<Entry> entries_;
    bool committed_ = false;
};

}  // namespace engine::file
