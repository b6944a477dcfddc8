// A recorder of the texts the connector's ErrorMsg observable carries while the recorder lives
// (the messages of entities that were not converted).
#pragma once

#include <string>
#include <vector>

#include "gk/gk_observable.h"
#include "util/ps_optiondoc.h"

class ErrorMessages : public Gk_Observer {
 public:
  ErrorMessages() { Ps_OptionDoc::ErrorMsg.observable()->attach(this); }
  ~ErrorMessages() override {
    if (Gk_Observable* o = Ps_OptionDoc::ErrorMsg.observable()) o->detach(this);
  }
  ErrorMessages(const ErrorMessages&) = delete;
  ErrorMessages& operator=(const ErrorMessages&) = delete;

  void update(const Gk_Observable& source, Event event) override {
    if (event == Event::kText)
      texts.push_back(std::string(source.text().begin(), source.text().end()));
  }

  std::vector<std::string> texts;
};
