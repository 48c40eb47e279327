/*
 * Each public call builds a StaticMethod, which takes the calling thread's JNI environment and
 * gets the class and method from a shared cache, then invokes the method and clears any exception.
 * The cache is guarded by one mutex, held for the look-up but not while Java code runs. Class
 * references and method ids are shared between threads; the environment is fetched anew for each
 * call.
 */
#include "game/host/HostCall.h"

#include "engine/jni/JniEnvironment.h"

#include <map>
#include <mutex>
#include <tuple>

namespace host_call {
namespace {

using engine::jni::clearPendingException;

// What the calls have found, for the VM they found it in. A method that is missing has a
// null id and the class it was looked for on (which may be null too).
struct LookUps {
    JavaVM* vm = nullptr;
    // Global because a local reference dies when its native call returns to Java and is not valid
    // on other threads.
    std::map<std::string, jclass, std::less<>> classes; // global references
    // Keyed by class, name and signature together, so overloads of one name have separate entries.
    std::map<std::string, std::pair<jclass, jmethodID>, std::less<>> methods;
};

// Not recursive: lookUp and releaseLookUps take it, while forgetOtherVm and findClass rely on
// their caller holding it.
std::mutex g_lookUpsMutex;
LookUps g_lookUps;

// Drops everything found in an earlier VM: its references mean nothing in this one (and that
// VM may be gone, so they are not released through it).
void forgetOtherVm(JavaVM* vm) {
    if (g_lookUps.vm != vm)
        g_lookUps = LookUps{vm, {}, {}};
}

jclass findClass(JNIEnv* env, const char* className) {
    if (auto found = g_lookUps.classes.find(className); found != g_lookUps.classes.end())
        return found->second;
    jclass global = nullptr;
    // The exception is cleared before the result is tested, because a missing class leaves one
    // pending and most JNI functions must not be called in that state.
    if (jclass local = env->FindClass(className); !clearPendingException(env) && local) {
        global = static_cast<jclass>(env->NewGlobalRef(local));
        env->DeleteLocalRef(local);
        if (clearPendingException(env))
            global = nullptr;
    }
    // A null is stored as well, so a missing class is searched for only once per VM unless the
    // look-ups are released.
    g_lookUps.classes.emplace(className, global);
    return global;
}

// The class and method for a call, from the look-ups or found now; a null method when either
// is missing.
std::pair<jclass, jmethodID> lookUp(JNIEnv* env, const char* className, const char* name,
                                    const char* signature) {
    const std::lock_guard lock(g_lookUpsMutex);
    // Has to run before either map is read, or an id from an earlier VM could be returned.
    forgetOtherVm(engine::jni::javaVM());
    // For class "a/B", method "run" and signature "()V" the key is "a/B.run()V".
    std::string key = std::string(className) + '.' + name + signature;
    if (auto found = g_lookUps.methods.find(key); found != g_lookUps.methods.end())
        return found->second;
    jclass hostClass = findClass(env, className);
    jmethodID method = nullptr;
    if (hostClass != nullptr) {
        method = env->GetStaticMethodID(hostClass, name, signature);
        if (clearPendingException(env))
            method = nullptr;
    }
    g_lookUps.methods.emplace(std::move(key), std::pair{hostClass, method});
    return {hostClass, method};
}

// A static host method ready for one call on the calling thread.
class StaticMethod {
public:
    // Without an environment the method stays null, so found() covers a missing VM, class and
    // method alike. The calling members below require found() to be true.
    StaticMethod(const char* className, const char* name, const char* signature)
        : m_env(engine::jni::currentEnv()) {
        if (m_env != nullptr)
            std::tie(m_class, m_method) = lookUp(m_env, className, name, signature);
    }
    StaticMethod(const StaticMethod&) = delete;
    StaticMethod& operator=(const StaticMethod&) = delete;

    bool found() const { return m_method != nullptr; }
    JNIEnv* env() const { return m_env; }

    // The arguments go through a C variadic call that checks no types, so each must already be the
    // JNI type its signature names, such as jint for I.
    template <typename... Args> void callVoid(Args... args) {
        m_env->CallStaticVoidMethod(m_class, m_method, args...);
        clearPendingException(m_env);
    }
    int callInt() {
        jint value = m_env->CallStaticIntMethod(m_class, m_method);
        // After a throw the returned value means nothing, so the exception check decides before it
        // is used.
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
        // The text has been copied out by now. The whole game runs inside one native call, so
        // local references left here would pile up until it ends.
        m_env->DeleteLocalRef(value);
        return text;
    }

private:
    // Valid only on the thread that obtained it, so a StaticMethod must not be stored or handed to
    // another thread.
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
    // A failed string allocation leaves an exception pending; it is cleared and the host call is
    // dropped.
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

// Must not overlap a host call on another thread, since StaticMethod goes on using its class after
// the mutex is released.
void releaseLookUps() {
    const std::lock_guard lock(g_lookUpsMutex);
    // References can only be released through the VM that made them; if the engine now has
    // another, they are just forgotten.
    JNIEnv* env = engine::jni::javaVM() == g_lookUps.vm ? engine::jni::currentEnv() : nullptr;
    if (env != nullptr)
        for (const auto& [name, hostClass] : g_lookUps.classes)
            if (hostClass != nullptr)
                env->DeleteGlobalRef(hostClass);
    // Also resets the VM to null, so the next look-up records the current one and starts with
    // empty maps.
    g_lookUps = LookUps{};
}

} // namespace host_call
