#pragma once
// What the recording loop hands each sample to as it is stored, before anything else the pass
// does with it: the live stream. A sink must return at once; the loop never waits for it.

#include "recording/sample_store.h"

namespace kestrova {

class StoredSampleSink {
 public:
  virtual ~StoredSampleSink() = default;
  virtual void Stored(const Sample& sample) = 0;
};

}  // namespace kestrova
