// The engine's messenger: its standard-output printers replaced by error-output ones.
#include "zilkpeer/zilk_peer_messages.h"

#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <Message_SequenceOfPrinters.hxx>
#include <iostream>

// Puts a standard-error printer with the same trace level in the place of each default messenger
// printer that writes to std::cout.
void ZILKPeerSendEngineMessagesToErrorOutput() {
  const Handle(Message_Messenger)& messenger = Message::DefaultMessenger();
  Message_SequenceOfPrinters& printers = messenger->ChangePrinters();
  for (int i = 1; i <= printers.Length(); ++i) {
    const Handle(Message_PrinterOStream) printer =
        Handle(Message_PrinterOStream)::DownCast(printers.Value(i));
    // Other printers, such as file ones, stay; a second call finds nothing left to replace.
    if (printer.IsNull() || &printer->GetStream() != &std::cout) continue;
    // Replaced in place, so the indices of the walk still hold.
    printers.SetValue(i,
                      new Message_PrinterOStream("cerr", Standard_False, printer->GetTraceLevel()));
  }
}
