#pragma once

#include <curl/curl.h>
#include <dlfcn.h>

namespace engine {

// libcurl, opened by the first request or date the game hands it instead of by the program
// loader before the first frame: the library and the two dozen it brings with it (TLS,
// Kerberos, LDAP, IDN) take about 8 ms and 6 MB to load, and a launch sends nothing before the
// delivery thread has events to send. Only the desktop's HTTP client and date reader include
// this; the browser's have no libcurl.
struct CurlLibrary {
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_header) easy_header = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  decltype(&curl_multi_init) multi_init = nullptr;
  decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
  decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&curl_multi_perform) multi_perform = nullptr;
  decltype(&curl_multi_info_read) multi_info_read = nullptr;
  decltype(&curl_multi_poll) multi_poll = nullptr;
  decltype(&curl_slist_append) slist_append = nullptr;
  decltype(&curl_slist_free_all) slist_free_all = nullptr;
  decltype(&curl_getdate) getdate = nullptr;
};

namespace curl_library {

template <typename Function>
bool Bind(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

inline const CurlLibrary* Open() {
  void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return nullptr;
  static CurlLibrary curl;
#define KORVANDEL_CURL_BIND(name) Bind(library, "curl_" #name, curl.name)
  const bool complete =
      KORVANDEL_CURL_BIND(global_init) && KORVANDEL_CURL_BIND(easy_init) &&
      KORVANDEL_CURL_BIND(easy_cleanup) && KORVANDEL_CURL_BIND(easy_setopt) &&
      KORVANDEL_CURL_BIND(easy_getinfo) && KORVANDEL_CURL_BIND(easy_header) &&
      KORVANDEL_CURL_BIND(easy_strerror) && KORVANDEL_CURL_BIND(multi_init) &&
      KORVANDEL_CURL_BIND(multi_cleanup) && KORVANDEL_CURL_BIND(multi_add_handle) &&
      KORVANDEL_CURL_BIND(multi_remove_handle) && KORVANDEL_CURL_BIND(multi_perform) &&
      KORVANDEL_CURL_BIND(multi_info_read) && KORVANDEL_CURL_BIND(multi_poll) &&
      KORVANDEL_CURL_BIND(slist_append) && KORVANDEL_CURL_BIND(slist_free_all) &&
      KORVANDEL_CURL_BIND(getdate);
#undef KORVANDEL_CURL_BIND
  if (!complete) return nullptr;
  curl.global_init(CURL_GLOBAL_DEFAULT);
  return &curl;
}

}  // namespace curl_library

// Null when libcurl cannot be opened or lacks a function the game calls: then nothing is sent
// and no date is read, and the events wait in their queue.
inline const CurlLibrary* Curl() {
  static const CurlLibrary* const library = curl_library::Open();
  return library;
}

}  // namespace engine
