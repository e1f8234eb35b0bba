#pragma once
// The engine's log. Every line goes to the current engine's log buffer (captured in tests, printed by the
// player); with no engine alive it goes to standard error.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace trackway {

enum class LogType { Log, Warning, Error, Exception, Assert };

struct LogEntry {
  LogType type = LogType::Log;
  std::string message;
};

// Holds the lines of one engine and passes each to its listeners.
class LogBuffer {
 public:
  using Listener = std::function<void(const LogEntry&)>;
  void Write(LogType type, std::string message);
  const std::vector<LogEntry>& entries() const { return entries_; }
  void Clear() { entries_.clear(); }
  // Counts lines of the given type whose text contains the fragment (empty fragment: every line of the type).
  int Count(LogType type, std::string_view fragment = {}) const;
  bool Contains(std::string_view fragment) const;
  int AddListener(Listener listener);
  void RemoveListener(int id);
  // Keeps at most this many lines (oldest dropped); listeners still see every line.
  void setCapacity(size_t capacity) { capacity_ = capacity; }

 private:
  std::vector<LogEntry> entries_;
  std::vector<std::pair<int, Listener>> listeners_;
  int nextListener_ = 1;
  size_t capacity_ = 100000;
};

class Debug {
 public:
  static void Write(LogType type, std::string message);

  static void Log(std::string_view message) { Write(LogType::Log, std::string(message)); }
  static void LogWarning(std::string_view message) { Write(LogType::Warning, std::string(message)); }
  static void LogError(std::string_view message) { Write(LogType::Error, std::string(message)); }
  static void LogException(std::string_view message) { Write(LogType::Exception, std::string(message)); }

  // Editor drawing aids: the headless player draws nothing.
  template <class... A>
  static void DrawRay(const A&...) {}
  template <class... A>
  static void DrawLine(const A&...) {}

  template <class... A>
  requires(sizeof...(A) > 0) static void Log(fmt::format_string<A...> format, A&&... args) {
    Write(LogType::Log, fmt::format(format, std::forward<A>(args)...));
  }
  template <class... A>
  requires(sizeof...(A) > 0) static void LogWarning(fmt::format_string<A...> format, A&&... args) {
    Write(LogType::Warning, fmt::format(format, std::forward<A>(args)...));
  }
  template <class... A>
  requires(sizeof...(A) > 0) static void LogError(fmt::format_string<A...> format, A&&... args) {
    Write(LogType::Error, fmt::format(format, std::forward<A>(args)...));
  }
};

}  // namespace trackway
