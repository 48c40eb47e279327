#include "game/host/HostStart.h"

#include "engine/jni/JniEnvironment.h"
#include "game/host/HostCall.h"

namespace {

using engine::jni::clearPendingException;

// The host's arguments as text: a null array gives none, a null element empty text.
std::vector<std::string> argumentsAsText(JNIEnv* env, jobjectArray args) {
    std::vector<std::string> text;
    if (args == nullptr)
        return text;
    jsize count = env->GetArrayLength(args);
    for (jsize i = 0; i < count; ++i) {
        auto element = static_cast<jstring>(env->GetObjectArrayElement(args, i));
        if (clearPendingException(env))
            break;
        text.push_back(engine::jni::textOf(env, element));
        if (element != nullptr)
            env->DeleteLocalRef(element);
    }
    return text;
}

} // namespace

extern "C" JNIEXPORT jint JNICALL
Java_com_devuduvid_game_HostActivity_nativeRun(JNIEnv* env, jclass, jobjectArray args) {
    JavaVM* vm = nullptr;
    if (env->GetJavaVM(&vm) == JNI_OK)
        engine::jni::setJavaVM(vm);
    std::vector<std::string> arguments = argumentsAsText(env, args);
    // The one place where the host hands over to the game.
    const int status = startGameFromHost(arguments);
    // The host classes the bridge kept are Java's again once the game is over.
    host_call::releaseLookUps();
    return status;
}
