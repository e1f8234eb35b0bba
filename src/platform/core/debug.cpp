/*
 * Stores log lines oldest first. A line reaches the listeners before it is stored, so a listener
 * that searches the buffer does not yet find it.
 */
#include "platform/core/debug.h"

#include <cstdio>

#include "platform/core/engine.h"

namespace trackway {

void LogBuffer::Write(LogType type, std::string message) {
  LogEntry entry{type, std::move(message)};
  // Copy the listener list: a listener may remove itself while it is called.
  auto listeners = listeners_;
  // A listener removed by an earlier one still gets this line; one added meanwhile starts with the
  // next.
  for (auto& [id, listener] : listeners) listener(entry);
  // With capacity 3, a fourth line pushes out the first.
  if (entries_.size() >= capacity_ && !entries_.empty()) entries_.erase(entries_.begin());
  entries_.push_back(std::move(entry));
}

int LogBuffer::Count(LogType type, std::string_view fragment) const {
  int n = 0;
  for (const auto& e : entries_)
    if (e.type == type && e.message.find(fragment) != std::string::npos) ++n;
  return n;
}

bool LogBuffer::Contains(std::string_view fragment) const {
  for (const auto& e : entries_)
    if (e.message.find(fragment) != std::string::npos) return true;
  return false;
}

int LogBuffer::AddListener(Listener listener) {
  // Ids count up from 1 and are not reused, so removing a stale id does nothing.
  int id = nextListener_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void LogBuffer::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const auto& p) { return p.first == id; });
}

void Debug::Write(LogType type, std::string message) {
  if (Engine* engine = Engine::CurrentOrNull()) {
    engine->log().Write(type, std::move(message));
    return;
  }
  std::fprintf(stderr, "%s\n", message.c_str());
}

}  // namespace trackway
