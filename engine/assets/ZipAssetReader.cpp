/*
 * Serves assets out of one zip handle that the constructor opens and the destructor discards. Each
 * lookup puts the entry prefix before the path, so "ui/a.json" under "assets/" is sought as
 * "assets/ui/a.json". A read locates the entry, takes its size from the directory, fills a buffer
 * of that size and then checks that the data really ends there.
 */
#include "engine/assets/ZipAssetReader.h"

#include <zip.h>

namespace engine {

struct ZipAssetReader::Archive {
  zip_t* zip = nullptr;
  ~Archive() {
    if (zip) zip_discard(zip);  // read-only: nothing to write back
  }
};

namespace {

struct EntryCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

}  // namespace

ZipAssetReader::ZipAssetReader(const std::filesystem::path& archive, std::string entryPrefix)
    : archive_(archive), prefix_(std::move(entryPrefix)), zip_(std::make_unique<Archive>()) {
  // The Archive holder already exists here, so the throw below destroys it with a null handle,
  // which its destructor skips.
  int code = 0;
  zip_->zip = zip_open(archive.c_str(), ZIP_RDONLY, &code);
  if (!zip_->zip) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // Copied into a string because the text belongs to the error object, which is released on the
    // next line.
    std::string why = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw AssetError(std::string("assets '")
                         .append(archive.string())
                         .append("' cannot be opened as a zip archive: ")
                         .append(why));
  }
}

// Defined here, where Archive is a complete type, as unique_ptr needs that to delete it.
ZipAssetReader::~ZipAssetReader() = default;

std::string ZipAssetReader::Describe() const {
  std::string where = "archive ";
  where.append(archive_.string());
  if (!prefix_.empty()) where.append(" (under ").append(prefix_).append(")");
  return where;
}

bool ZipAssetReader::ContainsChecked(const std::string& path) const {
  return zip_name_locate(zip_->zip, (prefix_ + path).c_str(), ZIP_FL_ENC_RAW) >= 0;
}

bool ZipAssetReader::ReadChecked(const std::string& path, std::string& bytes,
                                 std::string& error) const {
  const zip_int64_t index = zip_name_locate(zip_->zip, (prefix_ + path).c_str(), ZIP_FL_ENC_RAW);
  if (index < 0) return false;
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(zip_->zip, static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
      !(stat.valid & ZIP_STAT_SIZE)) {
    error = zip_strerror(zip_->zip);
    return false;
  }
  // Checked before the buffer is allocated, so a damaged size cannot ask for huge memory; exactly
  // 268435456 bytes still passes.
  if (stat.size > kMaxEntryBytes) {
    error = std::string("its size in the archive (")
                .append(std::to_string(stat.size))
                .append(" bytes) is past the limit");
    return false;
  }
  std::unique_ptr<zip_file_t, EntryCloser> file(
      zip_fopen_index(zip_->zip, static_cast<zip_uint64_t>(index), 0));
  if (!file) {
    error = zip_strerror(zip_->zip);
    return false;
  }
  bytes.assign(static_cast<std::size_t>(stat.size), '\0');
  std::size_t got = 0;
  // One zip_fread may return fewer bytes than asked, so reading goes on from where the last one
  // stopped.
  while (got < bytes.size()) {
    const zip_int64_t n = zip_fread(file.get(), bytes.data() + got, bytes.size() - got);
    if (n < 0) {
      error = zip_file_strerror(file.get());
      return false;
    }
    // The data ended early; without this the loop would never finish. The size comparison below
    // reports it.
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  // libzip checks the CRC once the whole entry has been read; a short or damaged entry fails.
  char extra;
  // An empty entry skips the loop but still gets this one-byte probe.
  const zip_int64_t past = got == bytes.size() ? zip_fread(file.get(), &extra, 1) : 0;
  if (past < 0) {
    error = zip_file_strerror(file.get());
    return false;
  }
  if (got != bytes.size() || past != 0) {
    error = "the entry is shorter or longer than the archive's directory says";
    return false;
  }
  return true;
}

}  // namespace engine
