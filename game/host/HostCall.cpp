#include "game/host/HostCall.h"

#include "engine/jni/JniEnvironment.h"

namespace host_call {
namespace {

using engine::jni::clearPendingException;

// A static host method looked up for one call; it owns the local class reference and
// releases it when the call is done (the main thread never returns to Java between calls,
// so local references would otherwise pile up for the life of the game).
class StaticMethod {
public:
    StaticMethod(const char* className, const char* name, const char* signature)
        : m_env(engine::jni::currentEnv()) {
        if (m_env == nullptr)
            return;
        m_class = m_env->FindClass(className);
        if (clearPendingException(m_env) || m_class == nullptr) {
            m_class = nullptr;
            return;
        }
        m_method = m_env->GetStaticMethodID(m_class, name, signature);
        if (clearPendingException(m_env))
            m_method = nullptr;
    }
    ~StaticMethod() {
        if (m_class != nullptr)
            m_env->DeleteLocalRef(m_class);
    }
    StaticMethod(const StaticMethod&) = delete;
    StaticMethod& operator=(const StaticMethod&) = delete;

    bool found() const { return m_method != nullptr; }
    JNIEnv* env() const { return m_env; }

    template <typename... Args> void callVoid(Args... args) {
        m_env->CallStaticVoidMethod(m_class, m_method, args...);
        clearPendingException(m_env);
    }
    int callInt() {
        jint value = m_env->CallStaticIntMethod(m_class, m_method);
        return clearPendingException(m_env) ? 0 : value;
    }
    bool callBool() {
        jboolean value = m_env->CallStaticBooleanMethod(m_class, m_method);
        return clearPendingException(m_env) ? false : value == JNI_TRUE;
    }
    std::string callText() {
        auto value = static_cast<jstring>(m_env->CallStaticObjectMethod(m_class, m_method));
        if (clearPendingException(m_env) || value == nullptr)
            return {};
        std::string text = engine::jni::textOf(m_env, value);
        m_env->DeleteLocalRef(value);
        return text;
    }

private:
    JNIEnv* m_env = nullptr;
    jclass m_class = nullptr;
    jmethodID m_method = nullptr;
};

} // namespace

void callVoid(const char* className, const char* name, const char* signature) {
    StaticMethod method(className, name, signature);
    if (method.found())
        method.callVoid();
}

void callVoidWithText(const char* className, const char* name, const char* signature,
                      const std::string& text) {
    StaticMethod method(className, name, signature);
    if (!method.found())
        return;
    JNIEnv* env = method.env();
    jstring argument = env->NewStringUTF(text.c_str());
    if (clearPendingException(env) || argument == nullptr)
        return;
    method.callVoid(argument);
    env->DeleteLocalRef(argument);
}

void callVoidWithInt(const char* className, const char* name, const char* signature, int value) {
    StaticMethod method(className, name, signature);
    if (method.found())
        method.callVoid(static_cast<jint>(value));
}

int callInt(const char* className, const char* name, const char* signature) {
    StaticMethod method(className, name, signature);
    return method.found() ? method.callInt() : 0;
}

bool callBool(const char* className, const char* name, const char* signature) {
    StaticMethod method(className, name, signature);
    return method.found() && method.callBool();
}

std::string callText(const char* className, const char* name, const char* signature) {
    StaticMethod method(className, name, signature);
    return method.found() ? method.callText() : std::string();
}

} // namespace host_call
