#pragma once

// The Android Java bridge: static calls on a Java class by class and method name.
//
// On this desktop build the bridge is a stand-in installed at start-up (platforms/);
// with none installed every class is missing. Calls are synchronous and main-thread
// only. A call on a missing class or method throws JavaException, as the real bridge
// raises its Java exceptions.

#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

using JavaArg = std::variant<std::string, int, float>;

class JavaException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class JavaBridge {
 public:
  virtual ~JavaBridge() = default;

  virtual bool hasClass(std::string_view className) const = 0;
  // Calls the static method; the result is its text, "" for a method without one.
  virtual std::string callStatic(std::string_view className, std::string_view method,
                                 const std::vector<JavaArg>& args) = 0;

  // The installed bridge, or nullptr. The caller keeps ownership; install(nullptr)
  // removes it.
  static JavaBridge* installed();
  static void install(JavaBridge* bridge);
};

// A handle to one Java class, opened through the installed bridge.
class JavaClass {
 public:
  // Throws JavaException when no bridge is installed or it has no such class.
  explicit JavaClass(std::string className);

  const std::string& name() const { return name_; }

  template <class... Args>
  void callStatic(std::string_view method, Args&&... args) const {
    call(method, {JavaArg(std::forward<Args>(args))...});
  }
  template <class... Args>
  std::string callStaticString(std::string_view method, Args&&... args) const {
    return call(method, {JavaArg(std::forward<Args>(args))...});
  }

  // Throws JavaException when the bridge went away or the method is missing.
  std::string call(std::string_view method, const std::vector<JavaArg>& args) const;

 private:
  std::string name_;
};
