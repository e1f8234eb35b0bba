#pragma once
// The outcome of a native service call as its events report it.
#include <string>

namespace trackway {

struct NativeResult {
  bool succeeded = true;
  std::string error;  // the error's text when not succeeded

  static NativeResult Success() { return {}; }
  static NativeResult Failure(std::string text) { return {false, std::move(text)}; }
};

}  // namespace trackway
