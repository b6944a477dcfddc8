// Scopes over the engine's process-wide data-exchange state, put back when they end.
#pragma once

#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_SequenceOfPrinters.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <string>

// Sets a text parameter of the engine's data exchange for the life of the object, then puts the
// old value back: the parameters are the whole process's, and a reader or writer run later must
// not find this one's unit.
class PeerStaticScope {
 public:
  PeerStaticScope(const char* name, const char* value) : name_(name) {
    const char* old = Interface_Static::CVal(name);
    old_ = old ? old : "";
    Interface_Static::SetCVal(name, value);
  }
  ~PeerStaticScope() {
    if (!old_.empty()) Interface_Static::SetCVal(name_, old_.c_str());
  }
  PeerStaticScope(const PeerStaticScope&) = delete;
  PeerStaticScope& operator=(const PeerStaticScope&) = delete;

 private:
  const char* name_;
  std::string old_;
};

// Keeps the engine's own messages (syntax reports, transfer statistics printed on standard
// output) out of the output for the life of the object: the toolkit reports through its results.
class PeerQuietScope {
 public:
  PeerQuietScope() : messenger_(Message::DefaultMessenger()), saved_(messenger_->Printers()) {
    messenger_->ChangePrinters().Clear();
  }
  ~PeerQuietScope() { messenger_->ChangePrinters() = saved_; }
  PeerQuietScope(const PeerQuietScope&) = delete;
  PeerQuietScope& operator=(const PeerQuietScope&) = delete;

 private:
  Handle(Message_Messenger) messenger_;
  Message_SequenceOfPrinters saved_;
};

// Sets whether the engine's assembly documents name each shape they are given after its kind, for
// the life of the object, then puts the old setting back: the setting is the whole process's, and
// what a writer names must not depend on what a host or an earlier job set.
class PeerAutoNamingScope {
 public:
  explicit PeerAutoNamingScope(bool on) : old_(XCAFDoc_ShapeTool::AutoNaming()) {
    XCAFDoc_ShapeTool::SetAutoNaming(on);
  }
  ~PeerAutoNamingScope() { XCAFDoc_ShapeTool::SetAutoNaming(old_); }
  PeerAutoNamingScope(const PeerAutoNamingScope&) = delete;
  PeerAutoNamingScope& operator=(const PeerAutoNamingScope&) = delete;

 private:
  bool old_;
};
