#pragma once
// An environment variable set, or unset (nullptr), for one test and given
// back its earlier value (or none) when it goes.

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace pixvane::testsupport {

class ScopedVariable {
 public:
  ScopedVariable(std::string name, const char* value) : name_(std::move(name)) {
    if (const char* earlier = std::getenv(name_.c_str())) earlier_ = earlier;
    set(value);
  }
  ~ScopedVariable() { set(earlier_ ? earlier_->c_str() : nullptr); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  void set(const char* value) const {
    if (value) {
      ::setenv(name_.c_str(), value, 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }

  std::string name_;
  std::optional<std::string> earlier_;
};

}  // namespace pixvane::testsupport
