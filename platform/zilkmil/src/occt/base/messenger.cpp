// Removal of the engine's console printers.
#include "occt/base/messenger.h"

#include <Message.hxx>
#include <Message_Messenger.hxx>

#include "occt/base/guard.h"

namespace zilkmil {
namespace occt {

// Empties the printer list of the engine's default messenger and answers how many it held, or 0
// when there is no messenger or the engine threw.
int SilenceEngineMessages() noexcept {
  int removed = 0;
  const Status status = Guarded([&removed]() {
    const Handle(Message_Messenger)& messenger = Message::DefaultMessenger();
    if (messenger.IsNull()) return Status::kOk;
    // Counted first, since clearing empties the list.
    removed = messenger->Printers().Size();
    messenger->ChangePrinters().Clear();
    return Status::kOk;
  });
  return status == Status::kOk ? removed : 0;
}

}  // namespace occt
}  // namespace zilkmil
