#pragma once
// JNI support over the real JDK: the VM the Java shell loaded us into, the calling thread's
// environment (attached on demand), static method lookup and calls, and text in real UTF-8 both ways.
// Without a VM (the desktop unit tests) every lookup fails quietly and callers take their defaults.
#include <jni.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class JniSupport {
public:
    // Stored by JNI_OnLoad, or by a test that created its own VM; null forgets it.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* javaVM();
    // The calling thread's environment, attaching the thread when it is not yet attached
    // (threads we attach are detached again when they end). Null without a VM.
    static JNIEnv* env();
    // Logs and clears a pending Java exception; returns whether there was one.
    static bool clearException(JNIEnv* env, std::string_view context);
};

// Java strings are UTF-16; JNI's own "UTF" calls use a modified form that breaks characters outside
// the basic plane and embedded zeros, so we convert ourselves. Bad input becomes U+FFFD.
std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);

// A new local reference, or null when the VM cannot make one (a pending exception is cleared).
jstring newJavaString(JNIEnv* env, std::string_view utf8);
// The text of a Java string; empty for null.
std::string javaStringToUtf8(JNIEnv* env, jstring text);

// Owns one local reference and deletes it when it goes out of scope.
template <class T>
class LocalRef {
public:
    LocalRef() = default;
    LocalRef(JNIEnv* env, T ref) : m_env(env), m_ref(ref) {}
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    LocalRef(LocalRef&& other) noexcept : m_env(other.m_env), m_ref(other.m_ref) { other.m_ref = nullptr; }
    LocalRef& operator=(LocalRef&& other) noexcept {
        if (this != &other) {
            reset();
            m_env = other.m_env;
            m_ref = other.m_ref;
            other.m_ref = nullptr;
        }
        return *this;
    }
    ~LocalRef() { reset(); }

    T get() const { return m_ref; }
    explicit operator bool() const { return m_ref != nullptr; }
    void reset() {
        if (m_env && m_ref) m_env->DeleteLocalRef(m_ref);
        m_ref = nullptr;
    }

private:
    JNIEnv* m_env = nullptr;
    T m_ref = nullptr;
};

namespace detail {

// The arguments of one call as jvalues; the strings it made are released with it.
class JniArgs {
public:
    explicit JniArgs(JNIEnv* env) : m_env(env) {}
    JniArgs(const JniArgs&) = delete;
    JniArgs& operator=(const JniArgs&) = delete;
    ~JniArgs();

    void add(bool value);
    void add(int32_t value);
    void add(std::string_view text);
    void add(const std::string& text) { add(std::string_view(text)); }
    void add(const char* text) { add(std::string_view(text ? text : "")); }

    const jvalue* values() const { return m_values.empty() ? nullptr : m_values.data(); }
    // False when a string argument could not be made; the call is then skipped.
    bool ok() const { return m_ok; }

private:
    JNIEnv* m_env;
    std::vector<jvalue> m_values;
    std::vector<jobject> m_locals;
    bool m_ok = true;
};

}  // namespace detail

// A static Java method found by class path ("com/vantorel/tools/Platform"), name and signature.
// Holds the class as a local reference for as long as it lives.
class StaticMethod {
public:
    // Null when there is no VM, or the class or the method is missing (the Java exception that the
    // failed lookup raised is cleared, so the next call starts clean).
    static std::optional<StaticMethod> find(std::string_view classPath, std::string_view name,
                                            std::string_view signature);

    StaticMethod(StaticMethod&&) noexcept = default;
    StaticMethod& operator=(StaticMethod&&) noexcept = default;

    template <class... Args>
    void callVoid(const Args&... args) const {
        detail::JniArgs values(m_env);
        (values.add(args), ...);
        if (values.ok()) invokeVoid(values.values());
    }
    // 0 when the call throws.
    template <class... Args>
    int32_t callInt(const Args&... args) const {
        detail::JniArgs values(m_env);
        (values.add(args), ...);
        return values.ok() ? invokeInt(values.values()) : 0;
    }
    // Empty when the call throws or returns null.
    template <class... Args>
    std::string callString(const Args&... args) const {
        detail::JniArgs values(m_env);
        (values.add(args), ...);
        return values.ok() ? invokeString(values.values()) : std::string();
    }

    JNIEnv* env() const { return m_env; }
    jclass javaClass() const { return m_class.get(); }
    jmethodID methodId() const { return m_method; }

private:
    StaticMethod(JNIEnv* env, LocalRef<jclass> cls, jmethodID method, std::string where);
    void invokeVoid(const jvalue* args) const;
    int32_t invokeInt(const jvalue* args) const;
    std::string invokeString(const jvalue* args) const;

    JNIEnv* m_env;
    LocalRef<jclass> m_class;
    jmethodID m_method;
    std::string m_where;  // "class.method" for the log when a call throws
};

}  // namespace platform
