#pragma once

// Inside the bridge: one call of a static host method over JNI. The class is found by its
// slash-separated path, the method by its exact name and signature, and every local
// reference made for the call is released before it returns.
//
// Look-ups are made once: the first call of a method finds its class (kept as a global
// reference) and its method id, and later calls reuse them, since the screens ask for the
// banner's room in every frame. A look-up that fails is remembered too, so a host without the
// method costs nothing per frame. What is kept belongs to the VM it was found in: when the
// engine is handed another VM, or none, it is forgotten, and releaseLookUps gives the global
// references back (the host's native start calls it before it returns to Java).
//
// A call never leaves anything behind for the next one: with no VM, with a class or method
// that is missing, or with a method that throws, the pending Java exception is cleared, the
// call does nothing and a result reads as its neutral value (0, false, empty text).

#include <string>

namespace host_call {

void callVoid(const char* className, const char* name, const char* signature);
void callVoidWithText(const char* className, const char* name, const char* signature,
                      const std::string& text);
void callVoidWithInt(const char* className, const char* name, const char* signature, int value);
int callInt(const char* className, const char* name, const char* signature);
bool callBool(const char* className, const char* name, const char* signature);
// A null Java string reads as empty text.
std::string callText(const char* className, const char* name, const char* signature);

// Releases every class reference kept by the calls above and forgets their method ids; the
// next call looks its method up again.
void releaseLookUps();

} // namespace host_call
