/*
 * Runs a Java VM inside the test process, steers a recording Java host through JNI, and checks how
 * the code under test uses the VM. startJvm has to come first, because the helpers work with the
 * JNIEnv it stores, which belongs to the thread that called it. Around each test, JvmTest::SetUp
 * resets the shared state and swaps in a JNI function table that counts local references.
 * JvmTest::TearDown then judges what has gathered: captured VM output, a pending exception and the
 * count.
 */
#include "tests/game/host/EmbeddedJvm.h"

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/jni/JniEnvironment.h"
#include "game/core/GameState.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <mutex>
#include <sstream>

namespace jvm_test {
namespace {

// Null until startJvm has run, and valid only on the thread that ran it.
JNIEnv* g_env = nullptr;
// Guards g_output, since the VM may print from one thread while a test takes the text on another.
std::mutex g_outputMutex;
std::string g_output;

// The VM prints through this instead of standard output; -Xcheck:jni warnings come this way.
// The text also goes to standard error, for the person reading a failed test.
jint JNICALL captureVmOutput(FILE*, const char* format, va_list args) {
    // Formatting uses up an argument list, so it works on a copy and leaves the VM's own list
    // untouched.
    va_list copy;
    va_copy(copy, args);
    // A longer message is cut to 4095 characters and the closing zero; the returned length is
    // still that of the whole message.
    char buffer[4096];
    int length = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    // A negative length means that formatting failed and the buffer cannot be used.
    if (length > 0) {
        std::fputs(buffer, stderr);
        std::lock_guard<std::mutex> lock(g_outputMutex);
        g_output += buffer;
    }
    return length;
}

// Test code talks to the VM as carefully as the game must: a failed step fails the test.
void expectNoException(JNIEnv* env, const char* what) {
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        ADD_FAILURE() << "Java exception in " << what;
    }
}

jclass findHostRecord(JNIEnv* env) {
    jclass record = env->FindClass("com/devuduvid/game/HostRecord");
    expectNoException(env, "FindClass HostRecord");
    return record;
}

// Calls a static void method of HostRecord. The arguments travel through C varargs, where nothing
// checks them against the signature, so callers cast to the exact JNI type, such as jboolean for
// "Z" and jint for "I".
template <typename... Args>
void callHostRecord(const char* name, const char* signature, Args... args) {
    JNIEnv* e = env();
    jclass record = findHostRecord(e);
    // expectNoException has already failed the test, so the helper only has to stop here.
    if (record == nullptr)
        return;
    jmethodID method = e->GetStaticMethodID(record, name, signature);
    expectNoException(e, name);
    if (method != nullptr) {
        e->CallStaticVoidMethod(record, method, args...);
        expectNoException(e, name);
    }
    // These helpers run while references are counted, so one kept here would be blamed on the code
    // under test.
    e->DeleteLocalRef(record);
}

// A null pointer is passed on as a null Java string, which is how tests make the host answer null.
void callWithText(const char* name, const char* text) {
    JNIEnv* e = env();
    jstring value = text != nullptr ? e->NewStringUTF(text) : nullptr;
    expectNoException(e, "NewStringUTF");
    callHostRecord(name, "(Ljava/lang/String;)V", value);
    if (value != nullptr)
        e->DeleteLocalRef(value);
}

// The local-reference count: a copy of the VM's JNI function table whose functions count the
// local references they make and release, per thread. (The product VM's -Xcheck:jni does not
// count local references.) While a call runs Java code (a class being loaded or initialised,
// a Java method), the JDK's own natives use the same table, and their references are
// released when they return; only what the calling native code makes itself is counted.
const JNINativeInterface_* g_vmFunctions = nullptr;
// A single table shared by all threads; a thread uses it once its JNIEnv points here.
JNINativeInterface_ g_countingFunctions;
thread_local long t_localReferences = 0;
// A depth and not a flag, because Java code can call native code that calls Java again. When the
// inner of two calls returns, the depth drops from 2 to 1 and counting stays off.
thread_local int t_javaDepth = 0;

// Null means that no reference was made. Wrapped around runningJava, this runs after the depth is
// back to 0, so a returned class or object counts as one while those made inside the call do not.
template <typename Reference> Reference counted(Reference reference) {
    if (reference != nullptr && t_javaDepth == 0)
        ++t_localReferences;
    return reference;
}

// Runs a JNI function that may run Java code, not counting what Java code makes meanwhile.
template <typename Call> auto runningJava(Call call) {
    ++t_javaDepth;
    auto result = call();
    --t_javaDepth;
    return result;
}

jclass JNICALL countedFindClass(JNIEnv* env, const char* name) {
    // Loading a class can run Java code, so the look-up goes through runningJava and only the
    // class reference it returns is counted.
    return counted(runningJava([&] { return g_vmFunctions->FindClass(env, name); }));
}
jmethodID JNICALL countedGetStaticMethodID(JNIEnv* env, jclass type, const char* name,
                                           const char* signature) {
    return runningJava(
        [&] { return g_vmFunctions->GetStaticMethodID(env, type, name, signature); });
}
// The C++ form of CallStaticVoidMethod gathers its arguments and calls this V entry of the table,
// so replacing the V entries is enough for the calls made in C++.
void JNICALL countedCallStaticVoidMethodV(JNIEnv* env, jclass type, jmethodID method,
                                          va_list args) {
    // The 0 is only there because runningJava stores the result of the call, and a variable cannot
    // hold void.
    runningJava([&] {
        g_vmFunctions->CallStaticVoidMethodV(env, type, method, args);
        return 0;
    });
}
jint JNICALL countedCallStaticIntMethodV(JNIEnv* env, jclass type, jmethodID method, va_list args) {
    return runningJava(
        [&] { return g_vmFunctions->CallStaticIntMethodV(env, type, method, args); });
}
jboolean JNICALL countedCallStaticBooleanMethodV(JNIEnv* env, jclass type, jmethodID method,
                                                 va_list args) {
    return runningJava(
        [&] { return g_vmFunctions->CallStaticBooleanMethodV(env, type, method, args); });
}
jobject JNICALL countedCallStaticObjectMethodV(JNIEnv* env, jclass type, jmethodID method,
                                               va_list args) {
    return counted(runningJava(
        [&] { return g_vmFunctions->CallStaticObjectMethodV(env, type, method, args); }));
}
jstring JNICALL countedNewStringUTF(JNIEnv* env, const char* text) {
    return counted(g_vmFunctions->NewStringUTF(env, text));
}
jobject JNICALL countedNewLocalRef(JNIEnv* env, jobject object) {
    return counted(g_vmFunctions->NewLocalRef(env, object));
}
// ExceptionOccurred hands out a local reference that the caller must release. ExceptionCheck
// returns a plain boolean, so its entry is left as it is.
jthrowable JNICALL countedExceptionOccurred(JNIEnv* env) {
    return counted(g_vmFunctions->ExceptionOccurred(env));
}
jobject JNICALL countedGetObjectArrayElement(JNIEnv* env, jobjectArray array, jsize index) {
    return counted(g_vmFunctions->GetObjectArrayElement(env, array, index));
}
// Uses the same condition as counted, so references that Java code makes and releases during a
// call change the count in neither direction.
void JNICALL countedDeleteLocalRef(JNIEnv* env, jobject reference) {
    if (reference != nullptr && t_javaDepth == 0)
        --t_localReferences;
    g_vmFunctions->DeleteLocalRef(env, reference);
}

} // namespace

void countLocalReferences(JNIEnv* env) {
    // Set to zero even when the table is already in place, so a second call starts a new count.
    t_localReferences = 0;
    if (env->functions == &g_countingFunctions)
        return;
    // The VM's table is saved and copied once. Entries not replaced below keep the VM's functions,
    // and the replacements reach the real ones through g_vmFunctions.
    if (g_vmFunctions == nullptr) {
        g_vmFunctions = env->functions;
        g_countingFunctions = *g_vmFunctions;
        g_countingFunctions.FindClass = countedFindClass;
        g_countingFunctions.GetStaticMethodID = countedGetStaticMethodID;
        g_countingFunctions.CallStaticVoidMethodV = countedCallStaticVoidMethodV;
        g_countingFunctions.CallStaticIntMethodV = countedCallStaticIntMethodV;
        g_countingFunctions.CallStaticBooleanMethodV = countedCallStaticBooleanMethodV;
        g_countingFunctions.CallStaticObjectMethodV = countedCallStaticObjectMethodV;
        g_countingFunctions.NewStringUTF = countedNewStringUTF;
        g_countingFunctions.NewLocalRef = countedNewLocalRef;
        g_countingFunctions.ExceptionOccurred = countedExceptionOccurred;
        g_countingFunctions.GetObjectArrayElement = countedGetObjectArrayElement;
        g_countingFunctions.DeleteLocalRef = countedDeleteLocalRef;
    }
    // Affects this JNIEnv alone; another thread has to call countLocalReferences with its own.
    env->functions = &g_countingFunctions;
}

// Puts the VM's table back but keeps the count, which can still be read afterwards.
void stopCountingLocalReferences(JNIEnv* env) {
    if (env->functions == &g_countingFunctions)
        env->functions = g_vmFunctions;
}

// The count of the calling thread. It can fall below zero: a reference made before counting
// started and released during it gives -1.
long localReferencesHeld() {
    return t_localReferences;
}

void startJvm(const std::string& classPath) {
    // The option below holds a pointer into this string, so it must live until the VM has been
    // created.
    std::string classPathOption = "-Djava.class.path=" + classPath;
    JavaVMOption options[] = {
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {const_cast<char*>(classPathOption.c_str()), nullptr},
        {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&captureVmOutput)},
    };
    JavaVMInitArgs initArgs{};
    initArgs.version = JNI_VERSION_1_8;
    initArgs.nOptions = static_cast<jint>(std::size(options));
    initArgs.options = options;
    // An option the VM does not know makes the start fail, so the tests cannot run unnoticed
    // without their JNI checks.
    initArgs.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    void* env = nullptr;
    if (JNI_CreateJavaVM(&vm, &env, &initArgs) != JNI_OK) {
        std::fprintf(stderr, "cannot start the Java VM with %s\n", classPathOption.c_str());
        // No test of this kind can run without the VM, so the whole process ends here.
        std::abort();
    }
    g_env = static_cast<JNIEnv*>(env);
    engine::jni::setJavaVM(vm);
}

JNIEnv* env() {
    return g_env;
}

// Makes a harmless JNI call. With -Xcheck:jni, a skipped exception check is reported only at the
// next JNI call, so without this a test's last call could go unreported.
void probeVm() {
    jclass object = env()->FindClass("java/lang/Object");
    if (object != nullptr)
        env()->DeleteLocalRef(object);
}

std::string takeVmOutput() {
    std::lock_guard<std::mutex> lock(g_outputMutex);
    // Leaves the stored text empty, so a warning is seen by one test only.
    return std::exchange(g_output, {});
}

namespace host {

void reset() {
    callHostRecord("reset", "()V");
}

void setOnline(bool online) {
    callHostRecord("setOnline", "(Z)V", static_cast<jboolean>(online));
}

void setBannerHeight(int points) {
    callHostRecord("setBannerHeight", "(I)V", static_cast<jint>(points));
}

void setConsent(const char* text) {
    callWithText("setConsent", text);
}

void setAdLoaded(bool loaded) {
    callHostRecord("setAdLoaded", "(Z)V", static_cast<jboolean>(loaded));
}

void setReward(const char* text) {
    callWithText("setReward", text);
}

void setThrowingMethod(const char* name) {
    callWithText("setThrowingMethod", name);
}

// The host returns its calls as one string with a line for each, which is split here;
// "HideBanner_Ad\nHideBox_Ad" gives two entries. Empty text gives an empty list, because getline
// finds no line in it.
std::vector<std::string> takeCalls() {
    JNIEnv* e = env();
    std::vector<std::string> calls;
    jclass record = findHostRecord(e);
    if (record == nullptr)
        return calls;
    jmethodID take = e->GetStaticMethodID(record, "takeCalls", "()Ljava/lang/String;");
    expectNoException(e, "takeCalls");
    jstring taken = nullptr;
    if (take != nullptr) {
        taken = static_cast<jstring>(e->CallStaticObjectMethod(record, take));
        expectNoException(e, "takeCalls");
    }
    std::istringstream lines(engine::jni::textOf(e, taken));
    for (std::string line; std::getline(lines, line);)
        calls.push_back(line);
    if (taken != nullptr)
        e->DeleteLocalRef(taken);
    e->DeleteLocalRef(record);
    return calls;
}

} // namespace host

void JvmTest::SetUp() {
    // Comes first, so references made by the resets below are counted too and have to be released.
    countLocalReferences(env());
    resetGameState();
    engine::Director::instance().reset();
    engine::Director::instance().setDesignResolution({1024, 768});
    host::reset();
    // Installed last, so m_log starts without anything logged during the resets.
    engine::setLogSink([this](engine::LogPriority, const std::string& tag,
                              const std::string& text) { m_log.push_back(tag + ": " + text); });
}

void JvmTest::TearDown() {
    // The sink holds a pointer to this fixture and must be gone before the fixture is destroyed.
    engine::setLogSink({});
    // Must come before the ExceptionCheck below, which would itself settle a skipped check and
    // hide it, and before the output is taken.
    probeVm();
    EXPECT_FALSE(env()->ExceptionCheck()) << "a Java exception is pending";
    // Keeps a pending exception from spilling over into the next test.
    env()->ExceptionClear();
    std::string output = takeVmOutput();
    EXPECT_EQ(output.find("WARNING"), std::string::npos) << "the VM warned:\n" << output;
    EXPECT_EQ(localReferencesHeld(), 0) << "local references were not released";
    stopCountingLocalReferences(env());
}

} // namespace jvm_test
