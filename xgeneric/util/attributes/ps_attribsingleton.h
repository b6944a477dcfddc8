// The shape every attribute singleton shares: one object per kernel attribute definition, made on
// first use by finding the definition by name (or registering it), holding only the definition's
// tag. A class derives from one of the two templates below with itself as the argument, passes
// its definition record and form to the constructor, keeps that constructor private and names
// the template its friend.
#pragma once

#include "ProtectedInterfaces/ps_system.h"
#include "util/attributes/ps_attribdefutil.h"

// The singleton behind a pointer: Clear (at the end of the kernel session) forgets it, and the
// next Instance finds or registers the definition again.
template <class Derived>
class Ps_AttribSingleton {
 public:
  static Derived& Instance() {
    if (s_instance == nullptr) s_instance = new Derived();
    return *s_instance;
  }
  static void Clear() {
    if (s_instance == nullptr) return;
    s_instance->def_ = 0;
    delete s_instance;
    s_instance = nullptr;
  }
  static bool Exists() { return s_instance != nullptr; }
  int GetAttribDef() const { return def_; }

 protected:
  Ps_AttribSingleton(const ZILKMILAttribDefnDef& description, Ps_AttribForm form)
      : def_(Ps_AttribDefUtil::Resolve(description, form)) {}
  Ps_AttribSingleton(const Ps_AttribSingleton&) = default;
  Ps_AttribSingleton& operator=(const Ps_AttribSingleton&) = default;
  ~Ps_AttribSingleton() = default;

  // For the classes whose Instance takes the definition name: the slot the singleton lives in.
  static Derived*& Slot() { return s_instance; }

  int def_ = 0;

 private:
  static inline Derived* s_instance = nullptr;
};

// The singleton as a function-local static, never deleted. The tag it found belongs to the kernel
// session of that moment; when the connector has opened another session since, Instance finds
// (or registers) the definition again by name, so a tag of an ended session is never used.
template <class Derived>
class Ps_SessionAttribSingleton {
 public:
  static Derived& Instance() {
    static Derived instance;
    instance.Follow();
    return instance;
  }
  int GetAttribDef() const { return def_; }

 protected:
  // The record must outlive the singleton: a static or constant one.
  Ps_SessionAttribSingleton(const ZILKMILAttribDefnDef& description, Ps_AttribForm form)
      : description_(&description), form_(form) {}
  Ps_SessionAttribSingleton(const Ps_SessionAttribSingleton&) = default;
  Ps_SessionAttribSingleton& operator=(const Ps_SessionAttribSingleton&) = default;
  ~Ps_SessionAttribSingleton() = default;

  int def_ = 0;

 private:
  void Follow() {
    const int session = Ps_System::Instance.GetSessionNumber();
    if (resolved_ && session == session_) return;
    def_ = Ps_AttribDefUtil::Resolve(*description_, form_);
    session_ = session;
    resolved_ = true;
  }

  const ZILKMILAttribDefnDef* description_;
  Ps_AttribForm form_;
  int session_ = 0;
  bool resolved_ = false;
};
