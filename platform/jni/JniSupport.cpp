/*
 * Lets native code call static Java methods and exchange strings with Java. A call starts at
 * StaticMethod::find, which gets the current thread's environment and resolves the class and
 * method; an invoke method then makes the call and clears whatever Java threw. Strings cross as
 * UTF-16, and the two converters replace malformed input instead of failing. setJavaVM has to run
 * first: until then env returns null and find returns nothing.
 */
#include "jni/JniSupport.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "engine/system/Log.h"
#include "engine/data/Utf8.h"

namespace platform {
namespace {

constexpr const char* kTag = "JniSupport";

std::atomic<JavaVM*> g_vm{nullptr};

// Detaches a thread that we attached, when the thread ends.
struct ThreadAttachment {
    JavaVM* vm = nullptr;
    // Only env sets vm, and only after attaching the thread itself, so threads that were already
    // attached are left alone.
    ~ThreadAttachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment t_attachment;

constexpr char32_t kReplacement = engine::kReplacementCharacter;
using engine::appendUtf8;

std::string dotted(std::string_view classPath) {
    std::string name(classPath);
    std::replace(name.begin(), name.end(), '/', '.');
    return name;
}

}  // namespace

void JniSupport::setJavaVM(JavaVM* vm) {
    g_vm.store(vm);
}

JavaVM* JniSupport::javaVM() {
    return g_vm.load();
}

JNIEnv* JniSupport::env() {
    JavaVM* vm = g_vm.load();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    const jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    if (state == JNI_OK) return env;
    if (state != JNI_EDETACHED) {
        engine::logf(engine::LogLevel::Error, kTag, "Failed to get the JNI environment: %d", state);
        return nullptr;
    }
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        engine::logError(kTag, "Failed to attach the current thread to the Java VM");
        return nullptr;
    }
    // Arms the thread-local guard, since an attached native thread must detach before it ends.
    // Later calls on this thread take the JNI_OK path above.
    t_attachment.vm = vm;
    return env;
}

bool JniSupport::clearException(JNIEnv* env, std::string_view context) {
    if (!env || !env->ExceptionCheck()) return false;
    LocalRef<jthrowable> error(env, env->ExceptionOccurred());
    // Cleared before the lookups below, because few JNI calls are allowed while an exception is
    // pending; error keeps the object for its description.
    env->ExceptionClear();
    std::string text;
    if (error) {
        // The exception's own description, when Java can give one.
        LocalRef<jclass> throwable(env, env->FindClass("java/lang/Throwable"));
        jmethodID toString =
            throwable ? env->GetMethodID(throwable.get(), "toString", "()Ljava/lang/String;") : nullptr;
        if (toString) {
            LocalRef<jstring> description(env,
                                          static_cast<jstring>(env->CallObjectMethod(error.get(), toString)));
            // toString is Java code and may throw as well; left alone, that second exception would
            // stay pending for the caller.
            if (env->ExceptionCheck()) {
                env->ExceptionClear();
            } else {
                text = javaStringToUtf8(env, description.get());
            }
        } else if (env->ExceptionCheck()) {
            env->ExceptionClear();
        }
    }
    engine::logf(engine::LogLevel::Debug, kTag, "Java exception in %.*s: %s",
                 static_cast<int>(context.size()), context.data(),
                 text.empty() ? "(no description)" : text.c_str());
    return true;
}

std::u16string utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    size_t i = 0;
    const size_t n = utf8.size();
    while (i < n) {
        const auto b0 = static_cast<unsigned char>(utf8[i]);
        char32_t c = kReplacement;
        size_t len = 1;
        if (b0 < 0x80) {
            c = b0;
        } else {
            size_t need = 0;
            // The smallest code point that needs this length. It rejects overlong forms such as C0
            // 80, which would decode to 0.
            char32_t min = 0;
            if ((b0 & 0xE0) == 0xC0) {
                need = 1, c = b0 & 0x1F, min = 0x80;
            } else if ((b0 & 0xF0) == 0xE0) {
                need = 2, c = b0 & 0x0F, min = 0x800;
            } else if ((b0 & 0xF8) == 0xF0) {
                need = 3, c = b0 & 0x07, min = 0x10000;
            }
            bool good = need > 0;
            size_t k = 1;
            for (; good && k <= need; ++k) {
                if (i + k >= n || (static_cast<unsigned char>(utf8[i + k]) & 0xC0) != 0x80) {
                    good = false;
                    break;
                }
                c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
            }
            if (good && (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) good = false;
            if (good) {
                len = need + 1;
            } else {
                c = kReplacement;
                // k stopped at the first byte that does not belong, so that byte is decoded
                // afresh: E2 41 gives one replacement and then the letter A. A stray continuation
                // byte has need 0 and k 1, so it skips just itself.
                len = std::max<size_t>(1, k);  // skip the lead byte and the continuation bytes it owned
            }
        }
        if (c >= 0x10000) {
            // The bytes F0 9F 98 80 decode to hex 1F600; less 10000 that is F600, whose upper ten
            // bits give D83D and lower ten DE00.
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
        i += len;
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        // Two units combine only when a low surrogate follows a high one: D83D DE00 gives hex
        // 10000 + F400 + 200 = 1F600. The length test has to precede the read of the next unit.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;  // a lone surrogate
        }
        appendUtf8(out, c);
    }
    return out;
}

jstring newJavaString(JNIEnv* env, std::string_view utf8) {
    if (!env) return nullptr;
    // NewString takes plain UTF-16; NewStringUTF would expect Java's modified UTF-8, which encodes
    // null and characters above FFFF differently.
    const std::u16string text = utf8ToUtf16(utf8);
    jstring result =
        env->NewString(reinterpret_cast<const jchar*>(text.data()), static_cast<jsize>(text.size()));
    if (!result) JniSupport::clearException(env, "NewString");
    return result;
}

std::string javaStringToUtf8(JNIEnv* env, jstring text) {
    if (!env || !text) return {};
    const jsize length = env->GetStringLength(text);
    std::u16string chars(static_cast<size_t>(std::max<jsize>(length, 0)), u'\0');
    if (length > 0) env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(chars.data()));
    if (JniSupport::clearException(env, "GetStringRegion")) return {};
    return utf16ToUtf8(chars);
}

namespace detail {

JniArgs::~JniArgs() {
    // Local references otherwise last until the thread returns to Java or detaches, so a
    // long-lived native thread would pile them up.
    for (jobject local : m_locals) m_env->DeleteLocalRef(local);
}

void JniArgs::add(bool value) {
    jvalue v;
    v.z = value ? JNI_TRUE : JNI_FALSE;
    m_values.push_back(v);
}

void JniArgs::add(int32_t value) {
    jvalue v;
    v.i = value;
    m_values.push_back(v);
}

void JniArgs::add(std::string_view text) {
    jvalue v;
    v.l = newJavaString(m_env, text);
    if (!v.l)
        m_ok = false;
    else
        m_locals.push_back(v.l);
    // A null is pushed too, so later arguments keep their positions; m_ok records that a string
    // could not be made.
    m_values.push_back(v);
}

}  // namespace detail

std::optional<StaticMethod> StaticMethod::find(std::string_view classPath, std::string_view name,
                                               std::string_view signature) {
    JNIEnv* env = JniSupport::env();
    if (!env) return std::nullopt;  // no VM: Java is simply not there
    const std::string path(classPath);
    const std::string method(name);
    const std::string sig(signature);
    LocalRef<jclass> cls(env, env->FindClass(path.c_str()));
    if (!cls) {
        // The caller logs the failure its own way (or, for some calls, not at all).
        env->ExceptionClear();
        return std::nullopt;
    }
    jmethodID id = env->GetStaticMethodID(cls.get(), method.c_str(), sig.c_str());
    if (!id) {
        env->ExceptionClear();
        return std::nullopt;
    }
    return StaticMethod(env, std::move(cls), id, dotted(path) + "." + method);
}

// The environment and the local class reference belong to the thread that called find, so the
// object must be used on that thread.
StaticMethod::StaticMethod(JNIEnv* env, LocalRef<jclass> cls, jmethodID method, std::string where)
    : m_env(env), m_class(std::move(cls)), m_method(method), m_where(std::move(where)) {}

void StaticMethod::invokeVoid(const jvalue* args) const {
    m_env->CallStaticVoidMethodA(m_class.get(), m_method, args);
    JniSupport::clearException(m_env, m_where);
}

int32_t StaticMethod::invokeInt(const jvalue* args) const {
    const jint value = m_env->CallStaticIntMethodA(m_class.get(), m_method, args);
    // After an exception the returned number means nothing, so the caller gets 0 and cannot tell
    // it from a real 0.
    if (JniSupport::clearException(m_env, m_where)) return 0;
    return value;
}

std::string StaticMethod::invokeString(const jvalue* args) const {
    LocalRef<jstring> value(
        m_env, static_cast<jstring>(m_env->CallStaticObjectMethodA(m_class.get(), m_method, args)));
    // The exception has to be cleared before the string is read, as that takes further JNI calls.
    if (JniSupport::clearException(m_env, m_where)) return {};
    return javaStringToUtf8(m_env, value.get());
}

}  // namespace platform
