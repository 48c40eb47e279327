#include "engine/jni/JniEnvironment.h"

#include <atomic>

namespace engine::jni {
namespace {

std::atomic<JavaVM*> g_vm{nullptr};

// A thread this module attached to the VM, detached when the thread ends: a native thread
// that ends while still attached leaks its Java thread object, and the VM keeps counting it.
struct ThreadAttachment {
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm != nullptr)
            vm->DetachCurrentThread();
    }
};

thread_local ThreadAttachment t_attachment;

} // namespace

void setJavaVM(JavaVM* vm) {
    g_vm = vm;
}

JavaVM* javaVM() {
    return g_vm;
}

JNIEnv* currentEnv() {
    JavaVM* vm = g_vm;
    if (vm == nullptr)
        return nullptr;
    void* env = nullptr;
    jint status = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (status == JNI_OK)
        return static_cast<JNIEnv*>(env);
    if (status != JNI_EDETACHED)
        return nullptr;
    // As a daemon, so that a game thread still attached never holds up the VM's shutdown.
    if (vm->AttachCurrentThreadAsDaemon(&env, nullptr) != JNI_OK)
        return nullptr;
    t_attachment.vm = vm;
    return static_cast<JNIEnv*>(env);
}

bool clearPendingException(JNIEnv* env) {
    if (!env->ExceptionCheck())
        return false;
    env->ExceptionClear();
    return true;
}

std::string textOf(JNIEnv* env, jstring value) {
    if (value == nullptr)
        return {};
    std::string text;
    if (const char* chars = env->GetStringUTFChars(value, nullptr)) {
        text = chars;
        env->ReleaseStringUTFChars(value, chars);
    }
    clearPendingException(env); // out of memory while copying the characters
    return text;
}

} // namespace engine::jni
