/*
 * Starts the process's one Java VM, hands it to JniSupport, and wraps the static Java calls and
 * the log capture that tests use. startVm has to come first, because the other Java helpers look
 * their methods up through that VM.
 */
#include "JvmWorld.h"

#include "jni/JniSupport.h"

namespace jvmtest {

JavaVM* startVm(const std::string& classPath) {
    // Kept for the whole process: later calls get this VM, whatever class path they pass.
    static JavaVM* vm = nullptr;
    if (vm) return vm;
    std::string cp = "-Djava.class.path=" + classPath;
    std::string echo = "-Demberfold.echo=false";
    std::string reduceSignals = "-Xrs";  // leave SIGINT and friends to the test runner
    // The options only point into the strings above, which therefore have to live until the VM is
    // created.
    JavaVMOption options[3];
    options[0].optionString = cp.data();
    options[1].optionString = echo.data();
    options[2].optionString = reduceSignals.data();
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 3;
    args.options = options;
    // An option the VM doesn't know makes the start fail instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) vm = nullptr;
    platform::JniSupport::setJavaVM(vm);
    return vm;
}

JNIEnv* env() {
    return platform::JniSupport::env();
}

void setProperty(const std::string& key, const std::string& value) {
    if (auto m = platform::StaticMethod::find("java/lang/System", "setProperty",
                                              "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;")) {
        m->callString(key, value);
    }
}

void clearProperty(const std::string& key) {
    if (auto m = platform::StaticMethod::find("java/lang/System", "clearProperty",
                                              "(Ljava/lang/String;)Ljava/lang/String;")) {
        m->callString(key);
    }
}

int shellRecordCount(const std::string& text) {
    auto m =
        platform::StaticMethod::find("com/emberfold/shell/ShellRecord", "count", "(Ljava/lang/String;)I");
    // -1 means the method wasn't found, which 0 would hide.
    return m ? m->callInt(text) : -1;
}

void clearShellRecords() {
    if (auto m = platform::StaticMethod::find("com/emberfold/shell/ShellRecord", "clear", "()V"))
        m->callVoid();
}

LogCapture::LogCapture() {
    // The sink holds this, so the destructor has to unset it before m_lines goes away.
    engine::setLogSink([this](const engine::LogLine& line) { m_lines.push_back(line); });
}

LogCapture::~LogCapture() {
    engine::setLogSink({});
}

int LogCapture::count(const std::string& text) const {
    int n = 0;
    for (const auto& line : m_lines) n += line.text == text ? 1 : 0;
    return n;
}

int LogCapture::countContaining(const std::string& text) const {
    int n = 0;
    for (const auto& line : m_lines) n += line.text.find(text) != std::string::npos ? 1 : 0;
    return n;
}

}  // namespace jvmtest
