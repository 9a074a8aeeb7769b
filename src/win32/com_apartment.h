#pragma once
// The calling thread's membership of a single-threaded COM apartment, for as long as the owner
// lives. The shell starts some handlers of a link (the mail programs of current Windows among them)
// through COM, so a thread that calls ShellExecute joins an apartment first.

#include "win32/win32_api.h"

namespace kestrova::win32 {

class ComApartment {
 public:
  ComApartment()
      : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
  // Every successful initialisation, S_FALSE (already joined) included, is balanced once.
  ~ComApartment() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

  // False when the thread already belongs to a multithreaded apartment (RPC_E_CHANGED_MODE).
  bool joined() const { return SUCCEEDED(result_); }

 private:
  HRESULT result_;
};

}  // namespace kestrova::win32
