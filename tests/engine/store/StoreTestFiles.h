#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace engine::testing {

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::filesystem::path WithSuffix(const std::filesystem::path& file,
                                        const std::string& suffix) {
  return file.string() + suffix;
}

// A second connection on a store file, to look at what the store wrote or to get in its way.
class RawConnection {
 public:
  explicit RawConnection(const std::filesystem::path& file) {
    sqlite3_open(file.string().c_str(), &handle_);
  }
  ~RawConnection() { sqlite3_close(handle_); }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  // The rows of `sql`, cells joined by '|' and rows by ';', or the error message.
  std::string Query(const std::string& sql) {
    std::string rows;
    char* error = nullptr;
    sqlite3_exec(handle_, sql.c_str(), AppendRow, &rows, &error);
    if (error != nullptr) {
      rows = error;
      sqlite3_free(error);
    }
    return rows;
  }

 private:
  static int AppendRow(void* target, int columns, char** values, char** /*names*/) {
    auto& rows = *static_cast<std::string*>(target);
    if (!rows.empty()) rows += ';';
    for (int i = 0; i < columns; ++i) {
      if (i > 0) rows += '|';
      rows += values[i] == nullptr ? "NULL" : values[i];
    }
    return SQLITE_OK;
  }

  sqlite3* handle_ = nullptr;
};

}  // namespace engine::testing
