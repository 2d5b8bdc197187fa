#pragma once

#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>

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

// Makes every file of this process unable to grow past `bytes` while it lives: the disk is
// full, as far as the store can tell, whoever runs the test (file permissions do not stop
// root). The signal the kernel sends on such a write is ignored, so the write just fails.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    previousHandler_ = signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limited = previous_;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    signal(SIGXFSZ, previousHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit previous_{};
  sighandler_t previousHandler_ = SIG_DFL;
};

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
