#pragma once

// The Java VM of the process and the JNI environment of the calling thread. The host's native
// start hands the VM over (a test that embeds a VM sets it itself); until then, and after it
// is forgotten, there is no environment and every JNI look-up the game makes fails.

#include <jni.h>
#include <string>

namespace engine::jni {

// Remembers the process's Java VM; nullptr forgets it. Safe from any thread.
void setJavaVM(JavaVM* vm);
JavaVM* javaVM();

// The calling thread's JNI environment: the main thread's own when the VM started the game;
// any other thread is attached the first time it asks and detached again when it ends.
// nullptr when there is no VM or the thread cannot be attached.
JNIEnv* currentEnv();

// Clears the Java exception pending on the thread, if any, and says whether there was one.
// A JNI call made while an exception is pending aborts the VM, so every look-up and every call
// into Java is followed by this.
bool clearPendingException(JNIEnv* env);

// The text of a Java string (modified UTF-8); a null string, or one that cannot be read, is
// empty text. The string's reference stays the caller's to release.
std::string textOf(JNIEnv* env, jstring value);

} // namespace engine::jni
